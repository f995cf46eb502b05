// SPDX-License-Identifier: MIT
#include "age/scrypt_cost.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "age/age_error.h"
#include "age/armor.h"
#include "age/byte_reader.h"

namespace kestrelle::age {

namespace {

constexpr std::uint64_t kBlockBytes = 128 * 8;  // 128 × r, r = 8
// Our scrypt at the usual work factor takes 0.45 to 0.5 s on the benchmarks' machine
// (bench/scrypt_kdf), half of what libsodium's took.
constexpr double kSecondsAtUsualWorkFactor = 0.5;
constexpr std::string_view kScryptStanza = "\n-> scrypt ";
constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kGiB = 1024 * kMiB;

// The binary start that an armored start stands for. The look ahead cuts the armor short, so
// it is decoded a line at a time up to the cut.
std::string dearmoredStart(std::string_view armoredStart) {
    MemorySource source(
        {reinterpret_cast<const unsigned char*>(armoredStart.data()), armoredStart.size()});
    ByteReader reader(source);
    std::string decoded;
    try {
        ArmorSource armor(reader);
        unsigned char line[48];
        for (std::size_t count = armor.read(line); count > 0; count = armor.read(line))
            decoded.append(reinterpret_cast<const char*>(line), count);
    } catch (const AgeError&) {
        // The cut, or a damaged armor, which reading the file refuses in its turn.
    }
    return decoded;
}

std::optional<int> binaryWorkFactorOf(std::string_view fileStart) {
    const std::size_t stanza = fileStart.find(kScryptStanza);
    if (stanza == std::string_view::npos) return std::nullopt;
    // "-> scrypt SALT FACTOR\n": the factor is the last word of the line.
    const std::size_t lineEnd = fileStart.find('\n', stanza + 1);
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::size_t lastSpace = fileStart.rfind(' ', lineEnd);
    int workFactor = 0;
    const char* first = fileStart.data() + lastSpace + 1;
    const char* last = fileStart.data() + lineEnd;
    const auto [end, error] = std::from_chars(first, last, workFactor);
    if (error != std::errc() || end != last) return std::nullopt;
    return workFactor;
}

}  // namespace

ScryptCost scryptCost(int workFactor) {
    return {workFactor, kBlockBytes << workFactor,
            kSecondsAtUsualWorkFactor * std::ldexp(1.0, workFactor - kUsualWorkFactor)};
}

std::optional<int> scryptWorkFactorOf(std::string_view fileStart) {
    const std::string_view start = fileStart.substr(0, kScryptLookAhead);
    return withoutArmorSpaceBefore(start).starts_with(kArmorBegin)
               ? binaryWorkFactorOf(dearmoredStart(start))
               : binaryWorkFactorOf(start);
}

std::string describeCost(const ScryptCost& cost) {
    const std::string memory = cost.memoryBytes >= kGiB
                                   ? std::to_string(cost.memoryBytes / kGiB) + " GiB"
                                   : std::to_string(cost.memoryBytes / kMiB) + " MiB";
    return memory + " of memory and " + describeSeconds(cost.seconds);
}

std::string describeSeconds(double seconds) {
    const long rounded = std::max(1L, std::lround(seconds));
    return "about " + std::to_string(rounded) + (rounded == 1 ? " second" : " seconds");
}

}  // namespace kestrelle::age
