// SPDX-License-Identifier: MIT
#include "age/bech32.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kestrelle::age::bech32 {
namespace {

// Turns bytes into Bech32 text and back. Encoding cuts the bytes into 5-bit groups, computes a
// checksum over these and the human-readable part, and writes each group as the character of
// kAlphabet at that index. Decoding goes the other way and tests the checksum before it rebuilds
// any bytes. Both share checksumInput and polymod, so they agree on what the checksum covers and
// in which order.
constexpr std::string_view kAlphabet = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";
constexpr std::size_t kChecksumLength = 6;
constexpr int kGroupBits = 5;
constexpr std::uint32_t kGroupMask = 0x1f;

std::uint32_t polymod(std::span<const unsigned char> values) {
    constexpr std::uint32_t kGenerator[] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd,
                                            0x2a1462b3};
    std::uint32_t check = 1;
    for (const unsigned char value : values) {
        const std::uint32_t top = check >> 25;
        // Cutting to 25 bits before the shift keeps the remainder within 30 bits, so `top` holds
        // exactly the five bits pushed out, each of which folds in one generator word.
        check = ((check & 0x1ffffff) << 5) ^ value;
        for (int i = 0; i < 5; ++i)
            if (((top >> i) & 1) != 0) check ^= kGenerator[i];
    }
    return check;
}

// The human-readable part expanded for the checksum, then the data groups.
std::vector<unsigned char> checksumInput(std::string_view humanPart,
                                         std::span<const unsigned char> groups) {
    std::vector<unsigned char> values;
    values.reserve(humanPart.size() * 2 + 1 + groups.size() + kChecksumLength);
    // For "age" this gives the high bits 3, 3, 3, then the zero, then the low bits 1, 7, 5.
    for (const char c : humanPart) values.push_back(static_cast<unsigned char>(c) >> 5);
    values.push_back(0);
    for (const char c : humanPart) values.push_back(static_cast<unsigned char>(c) & kGroupMask);
    values.insert(values.end(), groups.begin(), groups.end());
    return values;
}

// Wipes the groups of a secret key when done with them.
struct WipedGroups {
    std::vector<unsigned char> groups;
    ~WipedGroups() { sodium_memzero(groups.data(), groups.size()); }
};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string encode(std::string_view humanPart, std::span<const unsigned char> data) {
    std::vector<unsigned char> groups;
    // For 32 bytes this is 256 / 5 + 1 = 52 groups, just what is needed. Growing would leave
    // earlier groups in freed memory that the wipe below can't reach.
    groups.reserve(data.size() * 8 / kGroupBits + 1);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const unsigned char byte : data) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= kGroupBits) {
            bits -= kGroupBits;
            groups.push_back(static_cast<unsigned char>((buffer >> bits) & kGroupMask));
        }
    }
    // 32 bytes leave 256 - 51 * 5 = 1 bit, which becomes the top bit of a last group filled up
    // with zeros.
    if (bits > 0)
        groups.push_back(static_cast<unsigned char>((buffer << (kGroupBits - bits)) & kGroupMask));
    std::vector<unsigned char> values = checksumInput(humanPart, groups);
    // Six zeros hold the place of the checksum. The XOR with 1 then makes polymod over the
    // finished text give 1, which is what decode tests for.
    values.insert(values.end(), kChecksumLength, 0);
    const std::uint32_t checksum = polymod(values) ^ 1;
    // All its room at once: a string that grew would leave copies of a secret key behind.
    std::string text;
    text.reserve(humanPart.size() + 1 + groups.size() + kChecksumLength);
    text += humanPart;
    text += '1';
    for (const unsigned char group : groups) text += kAlphabet[group];
    for (std::size_t i = 0; i < kChecksumLength; ++i)
        text += kAlphabet[(checksum >> (kGroupBits * (kChecksumLength - 1 - i))) & kGroupMask];
    sodium_memzero(groups.data(), groups.size());
    sodium_memzero(values.data(), values.size());
    return text;
}

std::optional<Decoded> decode(std::string_view text) {
    const bool hasLower =
        std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const bool hasUpper =
        std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (hasLower && hasUpper) return std::nullopt;
    // The last "1" is the separator: the human-readable part may contain others, but kAlphabet has
    // none.
    const auto separator = text.rfind('1');
    if (separator == std::string_view::npos || separator == 0 ||
        text.size() - separator - 1 < kChecksumLength)
        return std::nullopt;
    std::string humanPart;
    for (const char c : text.substr(0, separator)) {
        if (c < '!' || c > '~') return std::nullopt;
        humanPart += lower(c);
    }
    // A struct with a wiping destructor, since decode has several early returns after this point.
    WipedGroups data;
    data.groups.reserve(text.size());
    for (const char c : text.substr(separator + 1)) {
        const auto at = kAlphabet.find(lower(c));
        if (at == std::string_view::npos) return std::nullopt;
        data.groups.push_back(static_cast<unsigned char>(at));
    }
    WipedGroups values{checksumInput(humanPart, data.groups)};
    if (polymod(values.groups) != 1) return std::nullopt;
    data.groups.resize(data.groups.size() - kChecksumLength);

    // The 5-bit groups back to bytes: fewer than 5 bits may be left over, and all zero.
    SecureBytes bytes(data.groups.size() * kGroupBits / 8);
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t filled = 0;
    for (const unsigned char group : data.groups) {
        // At most 7 bits wait from earlier groups, so with the 5 new ones 12 are enough; bits
        // already written out fall away.
        buffer = ((buffer << kGroupBits) | group) & 0xfff;
        bits += kGroupBits;
        if (bits >= 8) {
            bits -= 8;
            bytes.data()[filled++] = static_cast<unsigned char>(buffer >> bits);
        }
    }
    const bool paddingZero = (buffer & ((1u << bits) - 1)) == 0;
    buffer = 0;
    // 52 groups are 260 bits: 32 bytes and 4 bits over, accepted if zero. Five or more left over
    // would be a whole needless group.
    if (bits >= kGroupBits || !paddingZero) return std::nullopt;
    return Decoded{std::move(humanPart), std::move(bytes)};
}

}  // namespace kestrelle::age::bech32
