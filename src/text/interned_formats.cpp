// SPDX-License-Identifier: MIT
#include "text/interned_formats.h"

#include <functional>
#include <memory>
#include <string>

namespace kestrelle::text {

namespace {

// Boost's hash_combine: spreads each field's hash over the bits already taken.
constexpr std::size_t kGoldenRatio = 0x9e3779b9;

// Mixing in the seed's own shifted bits makes the order of the fields count.
void combine(std::size_t& seed, std::size_t hash) {
    seed ^= hash + kGoldenRatio + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t InternedFormats::hashOf(const CharacterFormat& format) {
    std::size_t seed = std::hash<std::string>{}(format.fontFamily);
    combine(seed, std::hash<double>{}(format.pointSize));
    // Bold and underlined text, for instance, gives 1 | 4 = 5.
    const unsigned flags = unsigned{format.bold} | unsigned{format.italic} << 1 |
                           unsigned{format.underline} << 2 | unsigned{format.strike} << 3;
    combine(seed, flags);
    combine(seed, static_cast<std::size_t>(format.position));
    // One is added so that black, which is 0, does not hash like no colour.
    combine(seed, format.colour ? *format.colour + std::size_t{1} : 0);
    return seed;
}

// Searches with the plain format first, so that a known format costs no new object. The table
// holds a reference of its own, which keeps each object alive as long as the table.
SharedCharacterFormat InternedFormats::intern(const CharacterFormat& format) {
    const auto found = formats_.find(format);
    if (found != formats_.end()) return *found;
    return *formats_.insert(std::make_shared<const CharacterFormat>(format)).first;
}

}  // namespace kestrelle::text
