// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <unordered_set>

#include "text/document.h"

namespace kestrelle::text {

// One shared, immutable object for each distinct character format: equal formats are the same
// object, so runs compare formats by their pointers. The table grows by at most one format for
// each change of format the document states, so it stays linear in the document's size.
class InternedFormats {
public:
    SharedCharacterFormat intern(const CharacterFormat& format);

private:
    static const CharacterFormat& valueOf(const CharacterFormat& format) { return format; }
    static const CharacterFormat& valueOf(const SharedCharacterFormat& format) { return *format; }

    // Lets the table be searched with a plain format, before a shared one is made for it.
    struct Hash {
        using is_transparent = void;
        template <typename Format>
        std::size_t operator()(const Format& format) const {
            return hashOf(valueOf(format));
        }
    };
    struct Equal {
        using is_transparent = void;
        template <typename Left, typename Right>
        bool operator()(const Left& left, const Right& right) const {
            return valueOf(left) == valueOf(right);
        }
    };

    static std::size_t hashOf(const CharacterFormat& format);

    std::unordered_set<SharedCharacterFormat, Hash, Equal> formats_;
};

}  // namespace kestrelle::text
