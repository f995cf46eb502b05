// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "age/age_files.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "fake/fake_platform.h"
#include "files/bytes.h"
#include "support/temp_folder.h"

namespace kestrelle::editor_test {

// The letter that the stories of encrypted documents open, and its passphrase.
inline const std::string kPassphrase = "open sesame, please";
inline const std::string kLetterOnDisk = "Dear Ann,\r\nthe key is under the mat.\r\n";
inline const std::string kLetterShown = "Dear Ann,\nthe key is under the mat.\n";
inline const fake::Message kIncorrect{"Passphrase Incorrect!", 16, "Passphrase Error"};

// Writes the letter into the folder, encrypted under kPassphrase as letter.txt.age (at the
// cheapest work factor) or plain as letter.txt, and gives its path.
inline std::string writeLetter(test_support::TempFolder& folder, bool encrypted) {
    if (!encrypted) {
        folder.write("letter.txt", kLetterOnDisk);
        return folder.path("letter.txt");
    }
    const std::string path = folder.path("letter.txt.age");
    const age::Result made = age::encryptFromMemory(
        files::bytesOf(kLetterOnDisk), path, kPassphrase, files::systemFiles(), {.workFactor = 1});
    EXPECT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
    return path;
}

// A new identity, written as mine.key.age: an identity file encrypted under kPassphrase, as
// `age -p` writes one.
inline age::Identity writeEncryptedIdentityFile(test_support::TempFolder& folder) {
    age::Identity mine = age::Identity::generate();
    const age::SecureBytes key = age::identityFileText(mine, "now");
    const age::Result made =
        age::encryptFromMemory(key.span(), folder.path("mine.key.age"), kPassphrase,
                               files::systemFiles(), {.workFactor = 1});
    EXPECT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
    return mine;
}

}  // namespace kestrelle::editor_test
