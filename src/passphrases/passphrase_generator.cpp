// SPDX-License-Identifier: MIT
#include "passphrases/passphrase_generator.h"

#include <sodium.h>

#include <cmath>
#include <stdexcept>

#include "passphrases/eff_large_wordlist.h"

namespace kestrelle::passphrases {

std::uint32_t systemDraw(std::uint32_t bound) {
    // Safe to call again; after it the generator never falls back to a weaker source.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
    return randombytes_uniform(bound);
}

double entropyBits(std::size_t listSize, std::size_t words) {
    return static_cast<double>(words) * std::log2(static_cast<double>(listSize));
}

std::size_t wordsForBits(std::size_t listSize, double bits) {
    if (listSize < 2) throw std::invalid_argument("a list of one word gives no entropy");
    std::size_t words = 0;
    while (entropyBits(listSize, words) < bits) ++words;
    return words;
}

std::string generatePassphrase(std::span<const std::string_view> list, const UniformDraw& draw) {
    constexpr std::size_t kLargestPassphraseBytes = 1024;
    const std::size_t words = wordsForBits(list.size(), kGeneratedPassphraseBits);
    std::string passphrase;
    // Reserved whole first, so that growing leaves no unwiped copy behind in freed memory.
    passphrase.reserve(kLargestPassphraseBytes);
    for (std::size_t word = 0; word < words; ++word) {
        if (word > 0) passphrase += ' ';
        passphrase += list[draw(static_cast<std::uint32_t>(list.size()))];
    }
    return passphrase;
}

std::string generatePassphrase() {
    return generatePassphrase(effLargeWordlist(), systemDraw);
}

std::size_t generatedPassphraseWords() {
    return wordsForBits(effLargeWordlist().size(), kGeneratedPassphraseBits);
}

}  // namespace kestrelle::passphrases
