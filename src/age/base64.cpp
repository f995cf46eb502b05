// SPDX-License-Identifier: MIT
#include "age/base64.h"

#include <sodium.h>

#include "age/secure_bytes.h"

namespace kestrelle::age {
namespace {

// Converts between bytes and Base64 through libsodium, with the Padding value choosing the same
// variant for both directions; decoding ends by encoding its own result again and comparing that
// with the input.
int variantOf(Padding padding) {
    return padding == Padding::None ? sodium_base64_VARIANT_ORIGINAL_NO_PADDING
                                    : sodium_base64_VARIANT_ORIGINAL;
}

}  // namespace

std::string encodeBase64(std::span<const unsigned char> bytes, Padding padding) {
    requireSodium();
    const int variant = variantOf(padding);
    std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    text.pop_back();  // the terminating NUL
    return text;
}

std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text, Padding padding) {
    requireSodium();
    // Room for every full group of four characters and one partial group: 43 unpadded characters
    // give 43 / 4 * 3 + 3 = 33 bytes, enough for the 32 they hold.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first character it can't use without calling
    // that an error, so the pointer must be compared with the end of the text.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, variantOf(padding)) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    if (encodeBase64(bytes, padding) != text) return std::nullopt;
    return bytes;
}

bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace kestrelle::age
