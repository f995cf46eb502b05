// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrelle::age {

// A new passphrase of fewer characters (Unicode code points) is taken, with a warning: it is
// easier to guess, but the format sets no length and the user may know why.
inline constexpr std::size_t kShortPassphraseCharacters = 10;

bool isShortPassphrase(std::string_view passphrase);

}  // namespace kestrelle::age
