// SPDX-License-Identifier: MIT
// Files written again under the key of a file just read or written: the same header, a fresh
// payload nonce, no scrypt, and the same passphrase opens them.
#include <filesystem>

#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

constexpr auto kOwnerOnly =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
constexpr std::size_t kPassphraseHeaderSize = 149;  // with a one-digit work factor

// The key of a file, by each way to come by one.
struct KeySource {
    const char* name;
    OpenedKey (*key)(const TempFolder& folder);
};

OpenedKey keyOfWrittenFile(const TempFolder& folder) {
    EncryptedText written =
        encryptKeepingKey(bytesOf(std::string("first")), folder.path("first.age"), kPassphrase,
                          files::systemFiles(), kQuick);
    EXPECT_EQ(written.result.outcome, Outcome::Completed) << written.result.reason;
    return std::move(*written.key);
}

OpenedKey keyOfReadFile(const TempFolder& folder) {
    const std::string file = encryptedFile(folder, "first", "first");
    DecryptedText read = decryptBytes(bytesOf(file), "first.age", kPassphrase);
    EXPECT_EQ(read.result.outcome, Outcome::Completed) << read.result.reason;
    return std::move(*read.key);
}

class KeptKeyTest : public ::testing::TestWithParam<KeySource> {
protected:
    TempFolder folder_;
};

TEST_P(KeptKeyTest, EachFileHasTheHeaderAndAFreshNonceAndOpensWithThePassphrase) {
    const OpenedKey key = GetParam().key(folder_);
    const std::string header(reinterpret_cast<const char*>(key.header.data()), key.header.size());
    ASSERT_EQ(header.size(), kPassphraseHeaderSize);
    const std::string first = readFile(folder_.path("first.age"));
    EXPECT_TRUE(first.starts_with(header));

    std::vector<std::string> files;
    for (const std::string& text :
         std::vector<std::string>{"", "second", "third", textOfSize(2 * kChunk + 5)}) {
        const std::string path = folder_.path("copy.age");
        const Result written = writeAgeFileWithKey(bytesOf(text), key.copy(), path, kOwnerOnly);
        ASSERT_EQ(written.outcome, Outcome::Completed) << written.reason;
        const std::string file = readFile(path);
        EXPECT_TRUE(file.starts_with(header));
        const DecryptedText back = decryptBytes(bytesOf(file), path, kPassphrase);
        ASSERT_EQ(back.result.outcome, Outcome::Completed) << back.result.reason;
        EXPECT_TRUE(sameBytes(back.text, text));
        files.push_back(file);
    }
    files.push_back(first);
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(files[i].substr(header.size(), 16), files[j].substr(header.size(), 16))
                << "the payload nonce of files " << i << " and " << j;
        }
    }
    EXPECT_EQ(std::filesystem::status(folder_.path("copy.age")).permissions(), kOwnerOnly);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeptKeyTest,
                         ::testing::Values(KeySource{"Written", keyOfWrittenFile},
                                           KeySource{"Read", keyOfReadFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// A header that is not the key's own would make a file nobody can open: nothing is written.
TEST(KeptKey, AHeaderOfAnotherKeyWritesNothing) {
    TempFolder folder;
    OpenedKey key = keyOfWrittenFile(folder);
    const OpenedKey other = keyOfReadFile(folder);
    key.header = other.copy().header;
    const Result written =
        writeAgeFileWithKey(bytesOf(std::string("text")), key, folder.path("copy.age"), kOwnerOnly);
    EXPECT_EQ(written.outcome, Outcome::Failed);
    EXPECT_FALSE(folder.exists("copy.age"));
}

}  // namespace
}  // namespace kestrelle::age::testing
