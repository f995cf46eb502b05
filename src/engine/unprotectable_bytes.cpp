// SPDX-License-Identifier: MIT
#include "engine/unprotectable_bytes.h"

#include <array>
#include <cstring>
#include <string_view>

#include "engine/schemes.h"

namespace kestrelle::engine {
namespace {

using ByteSet = std::array<bool, 256>;

constexpr ByteSet makeUnprotectable() {
    ByteSet set{};
    set[0] = true;
    for (const Scheme& scheme : kSchemes) {
        for (unsigned char code : scheme.smallLetters) set[code] = true;
        for (unsigned char code : scheme.digits) set[code] = true;
    }
    return set;
}

constexpr ByteSet kUnprotectable = makeUnprotectable();

// The scan first asks of each chunk whether a byte lies in a range that holds every refused byte
// below 0x80 but none of the control codes that text files hold (tab, line feed, form feed,
// carriage return), or has both top bits set, as every refused upper-half byte has. The compiler
// turns that test into vector code, so plain ASCII text passes at memory speed; only chunks that
// fail it are looked up byte by byte.
constexpr unsigned kFirstLowRangeEnd = 0x07;  // [0, 7) and [0x10, kLowLimit)
constexpr unsigned kSecondLowRangeStart = 0x10;
constexpr unsigned kLowLimit = [] {
    unsigned limit = 0;
    for (unsigned byte = 0; byte < 0x80; ++byte)
        if (kUnprotectable[byte]) limit = byte + 1;
    return limit;
}();
constexpr unsigned kUpperHalfStart = 0xC0;

constexpr bool mayBeUnprotectable(unsigned char byte) {
    return byte < kFirstLowRangeEnd ||
           static_cast<unsigned char>(byte - kSecondLowRangeStart) <
               kLowLimit - kSecondLowRangeStart ||
           byte >= kUpperHalfStart;
}

constexpr bool kQuickTestCoversEveryRefusedByte = [] {
    for (unsigned byte = 0; byte < 256; ++byte)
        if (kUnprotectable[byte] && !mayBeUnprotectable(static_cast<unsigned char>(byte)))
            return false;
    return true;
}();
static_assert(kQuickTestCoversEveryRefusedByte);

constexpr std::size_t kChunk = 64;

// The byte-wise form, accumulated in a byte, is what the compiler vectorizes.
bool chunkMayHoldUnprotectable(const unsigned char* chunk) {
    unsigned char found = 0;
    for (std::size_t i = 0; i < kChunk; ++i) found |= mayBeUnprotectable(chunk[i]);
    return found != 0;
}

// Without branches: text of other scripts sends most chunks here.
bool chunkHoldsUnprotectable(const unsigned char* chunk) {
    unsigned char found = 0;
    for (std::size_t i = 0; i < kChunk; ++i) found |= kUnprotectable[chunk[i]];
    return found != 0;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// True when a valid UTF-8 character starts at the first byte.
bool startsValidUtf8(std::span<const unsigned char> bytes) {
    const unsigned char lead = bytes[0];
    if (lead < 0x80) return true;
    std::size_t length = 0;
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondMin = 0xA0;  // no overlong form
        if (lead == 0xED) secondMax = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;  // nothing above U+10FFFF
    } else {
        return false;
    }
    if (bytes.size() < length || bytes[1] < secondMin || bytes[1] > secondMax) return false;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(bytes[i])) return false;
    return true;
}

}  // namespace

bool isUnprotectable(unsigned char byte) {
    return kUnprotectable[byte];
}

std::size_t findUnprotectable(std::span<const unsigned char> bytes) {
    const unsigned char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t offset = 0;
    for (; offset + kChunk <= size; offset += kChunk) {
        if (chunkMayHoldUnprotectable(data + offset) && chunkHoldsUnprotectable(data + offset))
            break;
    }
    for (; offset < size; ++offset)
        if (kUnprotectable[data[offset]]) return offset;
    return size;
}

std::string unprotectableByteReason(const std::string& path,
                                    std::span<const unsigned char> fromByte, std::int64_t line) {
    const unsigned char byte = fromByte[0];
    const std::string onLine = " on line " + std::to_string(line);
    if (byte == 0) return path + " holds a NUL byte" + onLine + ": not a text file";
    static constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    const std::string hex{'0', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    std::string reason = path + " holds the byte " + hex + onLine +
                         ", which unprotecting would turn into a letter or a digit";
    if (!startsValidUtf8(fromByte)) reason += ": it is not UTF-8 there; save it as UTF-8 first";
    return reason;
}

}  // namespace kestrelle::engine
