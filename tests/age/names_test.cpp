// SPDX-License-Identifier: MIT
#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

TEST(NamesTest, EncryptedFileIsTheWholeNameWithAgeAppended) {
    const struct {
        std::string plain;
        std::string encrypted;
    } rows[] = {
        {"letter.txt", "letter.txt.age"},
        {"/home/ann/notes", "/home/ann/notes.age"},
        {"folder.d/readme", "folder.d/readme.age"},
        {"archive.age", "archive.age.age"},
    };
    for (const auto& row : rows) EXPECT_EQ(encryptedPath(row.plain), row.encrypted);
}

TEST(NamesTest, DecryptedFileIsTheNameWithoutAge) {
    const struct {
        std::string encrypted;
        std::string plain;  // empty: refused
    } rows[] = {
        {"letter.txt.age", "letter.txt"},
        {"/home/ann/notes.age", "/home/ann/notes"},
        {"a.age.age", "a.age"},
        {"letter.txt", ""},
        {"letter.AGE", ""},
        {"letterage", ""},
        {".age", ""},
        {"/home/ann/.age", ""},
        {"folder.age/letter", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(decryptedPath(row.encrypted), row.plain) << row.encrypted;
}

TEST(NamesTest, AgeFileIsKnownByItsFirstLine) {
    const struct {
        std::string firstBytes;
        bool isAge;
    } rows[] = {
        {"age-encryption.org/v1\n-> scrypt", true},
        {"-----BEGIN AGE ENCRYPTED FILE-----\nYWdl", true},
        {"-----BEGIN AGE ENCRYPTED FILE-----\r\nYWdl", true},
        {"\n  -----BEGIN AGE ENCRYPTED FILE-----\n", true},
        {"age-encryption.org/v1\r\n", false},
        {"age-encryption.org/v1", false},
        {"age-encryption.org/v2\n", false},
        {"-----BEGIN PGP MESSAGE-----\n", false},
        {"{\\rtf1\\ansi", false},
        {"", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(looksLikeAgeFile(bytesOf(row.firstBytes)), row.isAge) << row.firstBytes;
}

}  // namespace
}  // namespace kestrelle::age::testing
