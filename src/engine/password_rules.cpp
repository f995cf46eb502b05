// SPDX-License-Identifier: MIT
#include "engine/password_rules.h"

#include "engine/trailing_spaces.h"
#include "text/utf8.h"

namespace kestrelle::engine {

namespace {

// Decides whether a typed password is refused: one that is to protect a file is read through
// character by character as UTF-8, while one for unprotecting is only checked for being empty.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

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
        const std::size_t length = text::sequenceLength(typed);
        if (length == 0) return PasswordRefusal::NotUtf8;
        // Only noted here, so that bad UTF-8 further on takes precedence: a tab followed by an
        // invalid byte gives NotUtf8, not ControlCharacter.
        control = control || (length == 1 && isControl(static_cast<unsigned char>(typed[0])));
        typed.remove_prefix(length);
        ++characters;
    }
    if (control) return PasswordRefusal::ControlCharacter;
    if (characters > kMaxPasswordCharacters) return PasswordRefusal::TooLong;
    return std::nullopt;
}

}  // namespace kestrelle::engine
