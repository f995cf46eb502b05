// SPDX-License-Identifier: MIT
#include "passphrases/typable_passphrase.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrelle::passphrases {
namespace {

// Checks which strings are refused as passphrases and for which reason: control characters and
// broken UTF-8 are, while spaces, accents and emoji pass with no reason given.
TEST(TypablePassphrase, RefusesWhatNoPassphraseBoxCanTake) {
    using R = UntypableReason;
    const struct {
        // A std::string, so that the row built with an explicit length of 10 keeps its embedded
        // nul.
        std::string passphrase;
        std::optional<R> reason;
    } rows[] = {
        {"open sesame, please", std::nullopt},
        {"Grüße aus Köln 🔑", std::nullopt},
        {std::string("nul\0inside", 10), R::ControlCharacter},
        {"tab\there", R::ControlCharacter},
        {"escape\x1b[0m", R::ControlCharacter},
        {"delete\x7f", R::ControlCharacter},
        {"latin-1 caf\xe9", R::NotUtf8},
        {"cut \xc3", R::NotUtf8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.passphrase);
        EXPECT_EQ(untypable(row.passphrase), row.reason);
    }
}

}  // namespace
}  // namespace kestrelle::passphrases
