// SPDX-License-Identifier: MIT
#include <filesystem>
#include <ostream>
#include <sstream>

#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

struct TextSize {
    const char* name;
    std::size_t size;
};
void PrintTo(const TextSize& row, std::ostream* out) {
    *out << row.name;
}

// What a passphrase file with a one-digit work factor holds besides the text: the header, the
// payload nonce, and a tag for each chunk, of which even an empty text has one.
std::size_t expectedFileSize(std::size_t textSize) {
    constexpr std::size_t kHeader = 149;  // version, stanza, body and MAC lines
    constexpr std::size_t kNonce = 16;
    constexpr std::size_t kTag = 16;
    const std::size_t chunks = textSize == 0 ? 1 : (textSize + kChunk - 1) / kChunk;
    return kHeader + kNonce + textSize + chunks * kTag;
}

class RoundTripTest : public ::testing::TestWithParam<TextSize> {
protected:
    TempFolder folder_;
};

TEST_P(RoundTripTest, FileEncryptsAndDecryptsByteForByte) {
    const std::string text = textOfSize(GetParam().size);
    writeFile(folder_.path("letter.txt"), text);
    NoProgress progress;
    const Result encrypted = encryptFile(folder_.path("letter.txt"), kPassphrase, progress,
                                         files::systemFiles(), kQuick);
    ASSERT_EQ(encrypted.outcome, Outcome::Completed) << encrypted.reason;
    EXPECT_EQ(encrypted.outputPath, folder_.path("letter.txt.age"));
    EXPECT_EQ(std::filesystem::file_size(encrypted.outputPath), expectedFileSize(text.size()));

    std::filesystem::remove(folder_.path("letter.txt"));
    const Result decrypted = decryptFile(encrypted.outputPath, kPassphrase, progress);
    ASSERT_EQ(decrypted.outcome, Outcome::Completed) << decrypted.reason;
    EXPECT_EQ(decrypted.outputPath, folder_.path("letter.txt"));
    EXPECT_TRUE(sameBytes(readFile(folder_.path("letter.txt")), text));
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"letter.txt", "letter.txt.age"}));
}

TEST_P(RoundTripTest, TextFromMemoryComesBackToMemoryAndToAFile) {
    const std::string text = textOfSize(GetParam().size);
    const std::string agePath = folder_.path("note.age");
    const Result encrypted =
        encryptFromMemory(bytesOf(text), agePath, kPassphrase, files::systemFiles(), kQuick);
    ASSERT_EQ(encrypted.outcome, Outcome::Completed) << encrypted.reason;
    EXPECT_EQ(encrypted.outputPath, agePath);

    EXPECT_EQ(folder_.names(), std::vector<std::string>{"note.age"});
    const DecryptedText fromBytes = decryptBytes(bytesOf(readFile(agePath)), agePath, kPassphrase);
    ASSERT_EQ(fromBytes.result.outcome, Outcome::Completed) << fromBytes.result.reason;
    EXPECT_TRUE(sameBytes(fromBytes.text, text));

    NoProgress progress;
    ASSERT_EQ(decryptFile(agePath, kPassphrase, progress).outcome, Outcome::Completed);
    EXPECT_TRUE(sameBytes(readFile(folder_.path("note")), text));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTripTest,
                         ::testing::Values(TextSize{"Empty", 0}, TextSize{"OneByte", 1},
                                           TextSize{"OneChunkLessAByte", kChunk - 1},
                                           TextSize{"ExactlyOneChunk", kChunk},
                                           TextSize{"OneChunkAndAByte", kChunk + 1},
                                           TextSize{"ExactlyTwoChunks", 2 * kChunk},
                                           TextSize{"ThreeMiBAndABit", 3 * 1024 * 1024 + 123}),
                         [](const auto& info) { return std::string(info.param.name); });

// The passphrase is taken as the bytes it is, in any script, spaces and all.
TEST(PassphraseTest, OnlyTheSameBytesOpenTheFile) {
    TempFolder folder;
    const struct {
        std::string_view written;
        std::string_view tried;
        Outcome outcome;
    } rows[] = {
        {"Grüße aus Köln 😀", "Grüße aus Köln 😀", Outcome::Completed},
        {"  spaces around  ", "  spaces around  ", Outcome::Completed},
        {"  spaces around  ", "spaces around", Outcome::WrongPassphrase},
        {"Secret", "secret", Outcome::WrongPassphrase},
        {"Secret", "", Outcome::WrongPassphrase},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.written) + " / " + std::string(row.tried));
        const std::string agePath = folder.path("note.age");
        ASSERT_EQ(
            encryptFromMemory(bytesOf("text"), agePath, row.written, files::systemFiles(), kQuick)
                .outcome,
            Outcome::Completed);
        const DecryptedText decrypted =
            decryptBytes(bytesOf(readFile(agePath)), agePath, row.tried);
        EXPECT_EQ(decrypted.result.outcome, row.outcome) << decrypted.result.reason;
        EXPECT_EQ(decrypted.text, row.outcome == Outcome::Completed ? "text" : "");
    }
}

// Each file gets its own salt, file key and nonce, so that the same text never looks the same.
TEST(FreshnessTest, TheSameTextEncryptsDifferentlyEachTime) {
    TempFolder folder;
    const std::string first = encryptedFile(folder, "first", "the same text");
    const std::string second = encryptedFile(folder, "second", "the same text");
    ASSERT_EQ(first.size(), second.size());
    const auto headerEnd = first.find("\n---") + 1;
    EXPECT_NE(first.substr(0, headerEnd), second.substr(0, headerEnd)) << "salt or file key reused";
    const auto payload = first.find('\n', headerEnd) + 1;
    EXPECT_NE(first.substr(payload, 16), second.substr(payload, 16)) << "payload nonce reused";
}

TEST(HeaderFormTest, IsTheVersionLineOneScryptStanzaAndTheMac) {
    TempFolder folder;
    const std::string file = encryptedFile(folder, "note", "text");
    const std::string header = file.substr(0, file.find("\n---") + 49);
    std::istringstream lines(header);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "age-encryption.org/v1");
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("-> scrypt ")) << line;
    EXPECT_TRUE(line.ends_with(" 2")) << line;
    EXPECT_EQ(line.size(), std::string("-> scrypt ").size() + 22 + 2);
    std::getline(lines, line);
    EXPECT_EQ(line.size(), 43u) << "the wrapped file key and its tag, 32 bytes";
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with("--- ")) << line;
    EXPECT_EQ(line.size(), 4u + 43u);
    EXPECT_TRUE(looksLikeAgeFile(bytesOf(file)));
}

}  // namespace
}  // namespace kestrelle::age::testing
