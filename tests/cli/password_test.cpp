// SPDX-License-Identifier: MIT
#include <ostream>
#include <string>

#include "cli_fixture.h"

namespace kestrelle::cli_test {
namespace {

// Runs kestrelle-cli protect and unprotect with passwords fed through standard input and checks
// which pairs open a file, which fail as incorrect and which are refused. Each table of rows
// drives one test body: note.txt is protected into note.kst, and unprotect turns that back into
// note.txt. A wrong password and a refused one both end with status 2, so the exact text on
// standard error tells them apart. The twelve emoji sit right at the length limit although they
// take 48 bytes in UTF-8.
const std::string kTwelveEmoji = "😀😁😂🤣😃😄😅😆😉😊😋😎";

struct PasswordPair {
    const char* name;
    std::string protectLine;    // standard input of protect
    std::string unprotectLine;  // standard input of unprotect
};
// GoogleTest finds this overload by argument-dependent lookup; without it a failing row would be
// printed as the raw bytes of the struct.
void PrintTo(const PasswordPair& row, std::ostream* out) {
    *out << row.name;
}

using CliMatchingPasswordTest = CliTableTest<PasswordPair>;
using CliWrongPasswordTest = CliTableTest<PasswordPair>;

TEST_P(CliMatchingPasswordTest, Unprotects) {
    writeFile(work() / "note.txt", "text\r\n");
    ASSERT_EQ(protect(work() / "note.txt", GetParam().protectLine).exitStatus, 0);
    // With the source gone, the text read at the end can only have been written by unprotect.
    std::filesystem::remove(work() / "note.txt");

    const CliRun run = unprotect(work() / "note.kst", GetParam().unprotectLine);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(work() / "note.txt"), "text\r\n");
}

// Only the line end and trailing spaces may differ between the two inputs; leading spaces count.
// "pw" plus ten spaces is exactly 12 characters, so protect still accepts it and it matches plain
// "pw".
INSTANTIATE_TEST_SUITE_P(
    Passwords, CliMatchingPasswordTest,
    ::testing::Values(PasswordPair{"CrLfEndedAndUnended", "pw\r\n", "pw"},
                      PasswordPair{"UnendedAndLfEnded", "pw", "pw\n"},
                      PasswordPair{"LeadingSpacesKept", "  pw\n", "  pw\n"},
                      PasswordPair{"TrailingSpacesIgnored", "pw   \n", "pw\n"},
                      PasswordPair{"TwelveCharacters", "Kestrelle-12\n", "Kestrelle-12\n"},
                      PasswordPair{"TwelveTwoByteCharacters", "ÄÖÜäöüßéèêëà\n", "ÄÖÜäöüßéèêëà\n"},
                      PasswordPair{"TwelveEmoji", kTwelveEmoji + "\n", kTwelveEmoji + "\n"},
                      PasswordPair{"TrailingSpacesUpToTwelveIgnored", "pw          \n", "pw\n"},
                      PasswordPair{"DigitsAndPunctuation", "4 p@ss, 99!\n", "4 p@ss, 99!\n"}),
    RowName{});

TEST_P(CliWrongPasswordTest, LeavesTheTextFileAlone) {
    writeFile(work() / "note.txt", "text\r\n");
    ASSERT_EQ(protect(work() / "note.txt", GetParam().protectLine).exitStatus, 0);
    // Different text from what was protected, so any write by the failed run would show in the
    // last check.
    writeFile(work() / "note.txt", "older text");

    const CliRun run = unprotect(work() / "note.kst", GetParam().unprotectLine, Existing::Replaced);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "kestrelle-cli: " + (work() / "note.kst").string() +
                           ": incorrect password\nPassword Incorrect!\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(work() / "note.txt"), "older text");
}

// The limits that protect enforces are not applied here: a password of 13 characters or with a
// control character gets the same "incorrect password" answer as any other mismatch.
INSTANTIATE_TEST_SUITE_P(Passwords, CliWrongPasswordTest,
                         ::testing::Values(PasswordPair{"OtherCase", "Secret\n", "secret\n"},
                                           PasswordPair{"LeadingSpaceMissing", " pw\n", "pw\n"},
                                           PasswordPair{"ThirteenCharactersAreComparedNotRefused",
                                                        "Kestrelle-12\n", "Kestrelle-123\n"},
                                           PasswordPair{"ControlCharacterIsComparedNotRefused",
                                                        "pw\n", "pw\x02\n"}),
                         RowName{});

TEST_F(CliTest, WrongPasswordThenRightOneReplacesTheTextFile) {
    writeFile(work() / "note.txt", "new text\r\n");
    ASSERT_EQ(protect(work() / "note.txt", "Secret\n").exitStatus, 0);
    writeFile(work() / "note.txt", "older text");

    // The failed attempt must leave note.kst usable, since the next call opens the same file.
    EXPECT_EQ(unprotect(work() / "note.kst", "secret\n", Existing::Replaced).exitStatus, 2);
    const CliRun run = unprotect(work() / "note.kst", "Secret\n", Existing::Replaced);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(work() / "note.txt"), "new text\r\n");
}

struct RefusedPassword {
    const char* name;
    std::string command;
    std::string passwordLine;
    std::string message;
};
void PrintTo(const RefusedPassword& row, std::ostream* out) {
    *out << row.name;
}

using CliRefusedPasswordTest = CliTableTest<RefusedPassword>;

TEST_P(CliRefusedPasswordTest, WritesNothing) {
    std::filesystem::path file = work() / "note.txt";
    std::filesystem::path output = work() / "note.kst";
    writeFile(file, "text\r\n");
    // Unprotect needs a real protected file as input, so one is made first. The text file is
    // removed before the swap because it then becomes the output that must not exist.
    if (GetParam().command == "unprotect") {
        ASSERT_EQ(protect(file, "pw\n").exitStatus, 0);
        std::filesystem::remove(file);
        std::swap(file, output);
    }

    // The local variable already hides the member function of the same name inside its own
    // initializer, hence this->.
    const CliRun run =
        this->run({GetParam().command, "--password-stdin", file.string()}, GetParam().passwordLine);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, GetParam().message);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(output));
}

const std::string noPassword = "No Password Entered!\n";
const std::string tooLong = "The password is too long: a password has at most 12 characters.\n";
const std::string controlCharacter =
    "A password cannot hold control characters such as tabs or line breaks.\n";
const std::string notUtf8 = "The password is not UTF-8 text.\n";

// Length is counted in characters and before trailing spaces are dropped: "Kestrelle-12" is
// accepted, but one space after it makes 13 and is refused. Spaces alone count as no password. The
// Latin-1 literal is split because the "e" would otherwise be read as another digit of the hex
// escape before it.
INSTANTIATE_TEST_SUITE_P(
    Passwords, CliRefusedPasswordTest,
    ::testing::Values(
        RefusedPassword{"ProtectEmpty", "protect", "\n", noPassword},
        RefusedPassword{"ProtectNoInputAtAll", "protect", "", noPassword},
        RefusedPassword{"ProtectSpacesOnly", "protect", "   \r\n", noPassword},
        RefusedPassword{"ProtectThirteenCharacters", "protect", "Kestrelle-123\n", tooLong},
        RefusedPassword{"ProtectThirteenTwoByteCharacters", "protect", "ÄÖÜäöüßéèêëàá\n", tooLong},
        RefusedPassword{"ProtectThirteenEmoji", "protect", kTwelveEmoji + "😍\n", tooLong},
        RefusedPassword{"ProtectTrailingSpacesBeyondTwelve", "protect", "Kestrelle-12 \n", tooLong},
        // Each of these once made a protected file that no password could unprotect again.
        RefusedPassword{"ProtectByteTwo", "protect", "pw\x02\n", controlCharacter},
        RefusedPassword{"ProtectTab", "protect", "p\tw\n", controlCharacter},
        RefusedPassword{"ProtectLatin1", "protect",
                        "Gr\xfc\xdf"
                        "e\n",
                        notUtf8},
        // Once reported as a failure of the file rather than as a refused password.
        RefusedPassword{"ProtectCarriageReturnInside", "protect", "pw\rx\n", controlCharacter},
        RefusedPassword{"UnprotectEmpty", "unprotect", "\n", noPassword},
        RefusedPassword{"UnprotectSpacesOnly", "unprotect", "  ", noPassword}),
    RowName{});

}  // namespace
}  // namespace kestrelle::cli_test
