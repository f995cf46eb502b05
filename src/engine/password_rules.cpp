// SPDX-License-Identifier: MIT
#include "engine/password_rules.h"

#include "engine/trailing_spaces.h"

namespace kestrelle::engine {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// The length of the UTF-8 sequence that starts at `text` (in the shortest form, neither a
// surrogate nor beyond U+10FFFF), or 0 when none starts there.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continues = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continues(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
        return continues(1, low, high) && continues(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong form
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
        return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
    }
    return 0;
}

bool isControl(unsigned char byte) {
    return byte < kFirstPrintable || byte == kDelete;
}

}  // namespace

std::optional<PasswordRefusal> refusePassword(PasswordUse use, std::string_view typed) {
    if (withoutTrailingSpaces(typed).empty()) return PasswordRefusal::Empty;
    if (use == PasswordUse::Unprotecting) return std::nullopt;

    std::size_t characters = 0;
    bool control = false;
    while (!typed.empty()) {
        const std::size_t length = sequenceLength(typed);
        if (length == 0) return PasswordRefusal::NotUtf8;
        control = control || (length == 1 && isControl(static_cast<unsigned char>(typed[0])));
        typed.remove_prefix(length);
        ++characters;
    }
    if (control) return PasswordRefusal::ControlCharacter;
    if (characters > kMaxPasswordCharacters) return PasswordRefusal::TooLong;
    return std::nullopt;
}

}  // namespace kestrelle::engine
