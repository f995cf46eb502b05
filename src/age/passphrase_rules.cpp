// SPDX-License-Identifier: MIT
#include "age/passphrase_rules.h"

#include <algorithm>

namespace kestrelle::age {

bool isShortPassphrase(std::string_view passphrase) {
    // Every byte of UTF-8 text but a continuation byte starts a character.
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuation = 0x80;
    const auto characters = std::count_if(passphrase.begin(), passphrase.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & kContinuationMask) != kContinuation;
    });
    return static_cast<std::size_t>(characters) < kShortPassphraseCharacters;
}

}  // namespace kestrelle::age
