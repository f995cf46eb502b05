// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace kestrelle::passphrases {

// The EFF's large wordlist for passphrases (wordlist/, CC BY 3.0): 7,776 distinct common
// English words, in the list's order.
std::span<const std::string_view> effLargeWordlist();

}  // namespace kestrelle::passphrases
