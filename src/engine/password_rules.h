// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kestrelle::engine {

// The most characters a password may have, counted as Unicode code points; trailing spaces
// count toward it, as they do in the dialog's password box, though the comparison ignores them.
inline constexpr std::size_t kMaxPasswordCharacters = 12;

enum class PasswordUse {
    Protecting,    // the password is written to a new protected file
    Unprotecting,  // the password is only compared with the one of a protected file
};

enum class PasswordRefusal { Empty, NotUtf8, ControlCharacter, TooLong };

// Why the typed password cannot be used, if it cannot. A password that protects must come back
// when it is typed again to unprotect: control characters are map codes (read back as letters)
// or end the password line, and other encodings than UTF-8 hold map codes too. Unprotecting
// refuses only an empty password; any other one is compared, and a password that could never
// have protected a file simply does not match.
std::optional<PasswordRefusal> refusePassword(PasswordUse use, std::string_view typed);

}  // namespace kestrelle::engine
