// SPDX-License-Identifier: MIT
// Files exchanged with the standard age tool, which asks its passphrase on a terminal only:
// it runs on a pseudo-terminal here, the passphrase typed as a user types it. Both directions
// use the work factor that `age -p` writes, 18, so that each file is as users exchange them.
#include <sys/wait.h>

#include <filesystem>
#include <ostream>

#include "age_test_support.h"
#include "support/terminal_session.h"

namespace kestrelle::age::testing {
namespace {

using test_support::pseudoTerminalsAvailable;
using test_support::TerminalSession;

constexpr std::string_view kTypedPassphrase = "Kestrelle & age: Grüße 😀";

struct TextSize {
    const char* name;
    std::size_t size;
};
void PrintTo(const TextSize& row, std::ostream* out) {
    *out << row.name;
}

class InteroperabilityTest : public ::testing::TestWithParam<TextSize> {
protected:
    void SetUp() override {
        if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
        ASSERT_FALSE(std::string(KESTRELLE_AGE_PROGRAM).empty())
            << "the age program is missing: install Debian's age package (make.sh does)";
    }

    // Runs age in the folder, typing the passphrase at each of its prompts; its exit status.
    int runAge(const std::vector<std::string>& words, const std::vector<std::string>& prompts) {
        TerminalSession session(KESTRELLE_AGE_PROGRAM, words, folder_.root());
        for (const std::string& prompt : prompts) {
            session.waitFor(prompt);
            session.type(kTypedPassphrase);
            session.type("\n");
        }
        const int status = session.waitForEnd();
        EXPECT_TRUE(WIFEXITED(status)) << session.shown();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder folder_;
};

TEST_P(InteroperabilityTest, OurFileOpensWithAge) {
    const std::string text = textOfSize(GetParam().size);
    writeFile(folder_.path("letter"), text);
    NoProgress progress;
    const Result encrypted = encryptFile(folder_.path("letter"), kTypedPassphrase, progress);
    ASSERT_EQ(encrypted.outcome, Outcome::Completed) << encrypted.reason;
    const std::string file = readFile(encrypted.outputPath);
    EXPECT_NE(file.find(" 18\n"), std::string::npos) << "not the work factor age -p writes";

    ASSERT_EQ(runAge({"-d", "-o", "from-age", "letter.age"}, {"Enter passphrase: "}), 0);
    // age creates its output file with the first byte it writes: an empty text makes none.
    const std::string back =
        folder_.exists("from-age") ? readFile(folder_.path("from-age")) : std::string();
    EXPECT_TRUE(sameBytes(back, text));
}

TEST_P(InteroperabilityTest, AgesFileOpensWithUs) {
    const std::string text = textOfSize(GetParam().size);
    writeFile(folder_.path("letter"), text);
    ASSERT_EQ(
        runAge({"-p", "-o", "letter.age", "letter"}, {"Enter passphrase", "Confirm passphrase: "}),
        0);
    std::filesystem::remove(folder_.path("letter"));

    NoProgress progress;
    const Result decrypted = decryptFile(folder_.path("letter.age"), kTypedPassphrase, progress);
    ASSERT_EQ(decrypted.outcome, Outcome::Completed) << decrypted.reason;
    EXPECT_TRUE(sameBytes(readFile(folder_.path("letter")), text));
}

// A file written under a kept key, as the editor's recovery copies are, is as valid to age.
TEST_P(InteroperabilityTest, FileWrittenUnderAKeptKeyOpensWithAge) {
    const std::string text = textOfSize(GetParam().size);
    EncryptedText first = encryptKeepingKey(bytesOf(std::string("an older text")),
                                            folder_.path("letter.age"), kTypedPassphrase);
    ASSERT_EQ(first.result.outcome, Outcome::Completed) << first.result.reason;
    const Result again = writeAgeFileWithKey(
        bytesOf(text), *first.key, folder_.path("again.age"),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(again.outcome, Outcome::Completed) << again.reason;

    ASSERT_EQ(runAge({"-d", "-o", "from-age", "again.age"}, {"Enter passphrase: "}), 0);
    const std::string back =
        folder_.exists("from-age") ? readFile(folder_.path("from-age")) : std::string();
    EXPECT_TRUE(sameBytes(back, text));
}

INSTANTIATE_TEST_SUITE_P(Sizes, InteroperabilityTest,
                         ::testing::Values(TextSize{"Empty", 0},
                                           TextSize{"ExactlyOneChunk", kChunk},
                                           TextSize{"ThreeMiBAndABit", 3 * 1024 * 1024 + 123}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrelle::age::testing
