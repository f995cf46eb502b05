#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/arguments.h"

namespace kestrelle::cli {

// The Protect dialog's password box takes at most this many characters.
constexpr std::size_t maxPasswordCharacters = 12;

enum class PasswordRefusal { Empty, TooLong };

// Why the typed password cannot be used for the action, if it cannot. A long password is
// refused only when protecting; unprotecting just compares it, and it will not match.
std::optional<PasswordRefusal> refusePassword(Action action, std::string_view password);

}  // namespace kestrelle::cli
