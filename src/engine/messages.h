// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "engine/password_rules.h"

// What the dialogs and kestrelle-cli tell the user about the file work, in the same words.
namespace kestrelle::engine::messages {

// Holds the fixed texts for the outcome of protecting and unprotecting a file, and turns a refused
// password into its sentence. The fixed texts are views of literals and stay valid for the whole
// run; a refusal comes back as a string of its own, because one of its texts is put together from
// the length limit.
inline constexpr std::string_view kProtectionComplete = "Protection Complete!";
inline constexpr std::string_view kUNProtectionComplete = "UNProtection Complete!";

inline constexpr std::string_view kProtectFailure =
    "An error was encountered while attempting to Protect the file.  Ensure it is a valid (.TXT) "
    "file and is currently not in use by another program.";
inline constexpr std::string_view kUNProtectFailure =
    "An error was encountered while attempting to UNProtect the file.  Ensure it is a valid "
    "(.KST) file created by Kestrelle and is currently not in use by another program.";

inline constexpr std::string_view kPasswordIncorrect = "Password Incorrect!";

// Why a typed password is refused.
inline std::string passwordRefusal(PasswordRefusal refusal) {
    switch (refusal) {
        case PasswordRefusal::Empty:
            return "No Password Entered!";
        case PasswordRefusal::NotUtf8:
            return "The password is not UTF-8 text.";
        case PasswordRefusal::ControlCharacter:
            return "A password cannot hold control characters such as tabs or line breaks.";
        // Leaves the switch for the text below it. With no default case, a compiler can warn when
        // a new refusal is added without a text.
        case PasswordRefusal::TooLong:
            break;
    }
    return "The password is too long: a password has at most " +
           std::to_string(kMaxPasswordCharacters) + " characters.";
}

}  // namespace kestrelle::engine::messages
