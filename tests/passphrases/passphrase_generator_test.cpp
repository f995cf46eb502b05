// SPDX-License-Identifier: MIT
#include "passphrases/passphrase_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "passphrases/eff_large_wordlist.h"

namespace kestrelle::passphrases {
namespace {

std::vector<std::string> wordsOf(const std::string& passphrase) {
    std::istringstream in(passphrase);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The words of the list file as the project ships it: dice digits, a tab, the word.
std::vector<std::string> shippedList() {
    std::ifstream in(KESTRELLE_WORDLIST);
    std::vector<std::string> words;
    for (std::string dice, word; in >> dice >> word;) words.push_back(word);
    return words;
}

TEST(Wordlist, IsTheShippedListOfDistinctWordsInItsOrder) {
    const std::span<const std::string_view> list = effLargeWordlist();
    const std::vector<std::string> shipped = shippedList();
    ASSERT_EQ(list.size(), shipped.size());
    EXPECT_EQ(list.size(), 7776U);
    EXPECT_TRUE(std::equal(list.begin(), list.end(), shipped.begin()));
    EXPECT_EQ(std::set(list.begin(), list.end()).size(), list.size());
}

TEST(PassphraseEntropy, IsComputedFromTheListSizeAndTheWordCount) {
    const struct {
        std::size_t listSize;
        double bits;
        std::size_t words;
    } rows[] = {
        {2, 128, 128},    // a coin per bit
        {7776, 128, 10},  // 10 × log2(7776) = 129.25 bits; 9 words give only 116.3
        {7776, 129.2, 10}, {7776, 129.3, 11}, {65536, 128, 8},  // exactly 16 bits a word
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.listSize);
        EXPECT_EQ(wordsForBits(row.listSize, row.bits), row.words);
        EXPECT_GE(entropyBits(row.listSize, row.words), row.bits);
        EXPECT_LT(entropyBits(row.listSize, row.words - 1), row.bits);
    }
    EXPECT_NEAR(entropyBits(7776, 10), 10 * std::log2(7776.0), 1e-9);
    EXPECT_THROW(wordsForBits(1, 128), std::invalid_argument);
}

// The draws pick the words: each bound is the list's size, each word is the one drawn.
TEST(PassphraseGenerator, JoinsTheDrawnWordsWithSpaces) {
    const std::vector<std::string_view> list{"ant", "bee", "cat", "dog"};
    std::vector<std::uint32_t> bounds;
    std::uint32_t next = 0;
    const std::string made = generatePassphrase(list, [&](std::uint32_t bound) {
        bounds.push_back(bound);
        return next++ % bound;
    });
    // 4 words a draw: 2 bits each, so 64 of them.
    EXPECT_EQ(bounds, std::vector<std::uint32_t>(64, 4));
    const std::vector<std::string> words = wordsOf(made);
    ASSERT_EQ(words.size(), 64U);
    EXPECT_THAT(std::vector(words.begin(), words.begin() + 5),
                testing::ElementsAre("ant", "bee", "cat", "dog", "ant"));
    EXPECT_EQ(made.find("  "), std::string::npos);
}

TEST(PassphraseGenerator, DrawsEnoughWordsOfTheListFromTheSystem) {
    const std::span<const std::string_view> list = effLargeWordlist();
    const std::set<std::string_view> known(list.begin(), list.end());
    std::set<std::string> seen;
    for (int run = 0; run < 20; ++run) {
        const std::string made = generatePassphrase();
        const std::vector<std::string> words = wordsOf(made);
        ASSERT_EQ(words.size(), generatedPassphraseWords());
        for (const std::string& word : words) EXPECT_TRUE(known.contains(word)) << word;
        seen.insert(made);
    }
    EXPECT_GE(entropyBits(list.size(), generatedPassphraseWords()), kGeneratedPassphraseBits);
    EXPECT_EQ(seen.size(), 20U);  // 2^129 passphrases: a repeat would mean no randomness
}

}  // namespace
}  // namespace kestrelle::passphrases
