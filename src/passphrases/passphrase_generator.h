// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kestrelle::passphrases {

// A generated passphrase is at least this strong against someone who knows how it was made.
inline constexpr double kGeneratedPassphraseBits = 128;

// A whole number below the bound, each equally likely.
using UniformDraw = std::function<std::uint32_t(std::uint32_t bound)>;

// libsodium's randombytes_uniform: the system's cryptographic random numbers, without the
// bias of a plain modulo.
std::uint32_t systemDraw(std::uint32_t bound);

// The entropy, in bits, of `words` words each drawn independently and uniformly from a list of
// `listSize` distinct words.
double entropyBits(std::size_t listSize, std::size_t words);

// The fewest words from such a list whose entropy reaches `bits`.
std::size_t wordsForBits(std::size_t listSize, double bits);

// Words drawn from `list`, as many as kGeneratedPassphraseBits needs, joined by single spaces.
std::string generatePassphrase(std::span<const std::string_view> list, const UniformDraw& draw);

// The same from the EFF large wordlist with the system's random numbers.
std::string generatePassphrase();
// How many words that passphrase has.
std::size_t generatedPassphraseWords();

}  // namespace kestrelle::passphrases
