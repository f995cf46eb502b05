// SPDX-License-Identifier: MIT
// Protect and unprotect over real files: the format, progress, line rules and passwords.
#include "engine/file_work.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/schemes.h"
#include "engine/translation_tables.h"
#include "engine_test_support.h"

namespace kestrelle::engine::testing {
namespace {

using Events = std::vector<std::string>;

// Runs both directions in one temporary folder. Each protect() gets a new clock and random source,
// so its scheme depends only on the argument. The progress recorder is shared and keeps growing,
// so a test that compares events must clear it first or start from makeProtected(), which does.
class FileWork : public ::testing::Test {
protected:
    files::Result protect(const std::string& name, const std::string& password, int scheme = 1) {
        ScriptedClock clock;
        ScriptedRandom random({scheme});
        return protectFile(folder.path(name), password, clock, random, progress);
    }
    files::Result unprotect(const std::string& name, const std::string& password) {
        return unprotectFile(folder.path(name), password, progress);
    }
    // A protected file of `lines` lines, made by protecting lines - 2 source lines.
    void makeProtected(const std::string& name, int lines, const std::string& password) {
        // The password and scheme lines are the other two. For 2 lines the loop does not run and
        // the source is empty.
        std::string text;
        for (int line = 1; line <= lines - 2; ++line)
            text += "line " + std::to_string(line) + "\r\n";
        writeFile(folder.path("source.txt"), text);
        ASSERT_EQ(protect("source.txt", password).outcome, files::Outcome::Completed);
        // The output is named after its source, so source.txt gives source.kst, which is moved to
        // the wanted name. The events are cleared below so that only those of the later
        // unprotecting are compared.
        std::filesystem::rename(folder.path("source.kst"), folder.path(name));
        std::filesystem::remove(folder.path("source.txt"));
        progress.events.clear();
    }

    TempFolder folder;
    RecordingProgress progress;
};

// Lets table bytes stand in a braced list of char, where an unsigned char would be a narrowing
// conversion.
char code(unsigned char byte) {
    return static_cast<char>(byte);
}

TEST_F(FileWork, ProtectedFileHoldsPasswordLineSchemeLineAndBodyLines) {
    writeFile(folder.path("letter.txt"), "Hi 5\r\nz");
    const files::Result result = protect("letter.txt", "Pw 1", 2);
    ASSERT_EQ(result.outcome, files::Outcome::Completed) << result.reason;
    EXPECT_EQ(result.outputPath, folder.path("letter.kst"));

    // The password line takes its capitals from the first scheme and its small letters from the
    // second, although the file is protected under scheme 2; its space and digit stay as they are.
    // Body lines use scheme 2 throughout, so the 5 is replaced there. The last line has no line
    // end in the source and gets one.
    const Scheme& one = kSchemes[0];
    const Scheme& two = kSchemes[1];
    const std::string expected =
        std::string{one.capitals['P' - 'A'], code(two.smallLetters['w' - 'a']), ' ', '1'} + "\r\n" +
        std::string(5, code(kSchemeDigitCodes[1])) + "\r\n" +
        std::string{two.capitals['H' - 'A'], code(two.smallLetters['i' - 'a']), ' ',
                    code(two.digits[5])} +
        "\r\n" + code(two.smallLetters['z' - 'a']) + "\r\n";
    EXPECT_EQ(readFile(folder.path("letter.kst")), expected);
    EXPECT_EQ(readFile(folder.path("letter.txt")), "Hi 5\r\nz");
}

TEST_F(FileWork, ProtectedFileKeepsLeadingAndTrailingSpacesOfThePassword) {
    writeFile(folder.path("letter.txt"), "x\r\n");
    ASSERT_EQ(protect("letter.txt", "  a ").outcome, files::Outcome::Completed);
    const std::string file = readFile(folder.path("letter.kst"));
    // Two spaces, one code, one space and the line end make up the six bytes.
    EXPECT_EQ(file.substr(0, 6), std::string("  ") + code(kSchemes[0].smallLetters[0]) + " \r\n");
}

TEST_F(FileWork, ProtectShowsRangeThenEachLineThenTheMaximum) {
    // The first "value 1" comes ahead of the line values, and the last value repeats the maximum:
    // three lines give 1, then 1, 2 and 3, then 3. An empty source has no lines, so its range runs
    // from 1 to 0 and it ends on 0.
    const struct {
        std::string source;
        Events events;
    } rows[] = {
        {"", {"range 1 0", "value 1", "value 0"}},
        {"one", {"range 1 1", "value 1", "value 1", "value 1"}},
        {"one\r\ntwo\r\n", {"range 1 2", "value 1", "value 1", "value 2", "value 2"}},
        {"a\r\nb\r\nc\r\n", {"range 1 3", "value 1", "value 1", "value 2", "value 3", "value 3"}},
        {"a\rb\rc\rd\re",
         {"range 1 5", "value 1", "value 1", "value 2", "value 3", "value 4", "value 5",
          "value 5"}},
    };
    for (const auto& row : rows) {
        progress.events.clear();
        writeFile(folder.path("p.txt"), row.source);
        EXPECT_EQ(protect("p.txt", "pw").outcome, files::Outcome::Completed);
        EXPECT_EQ(progress.events, row.events) << row.source;
    }
}

TEST_F(FileWork, UnprotectShowsZeroThenRangeThenEachBodyLineThenTheCount) {
    // The range and the final value include the two header lines, while the steps between them
    // count body lines only. A file of 4 lines thus shows 1 and 2, then jumps to 4.
    const struct {
        int lines;
        Events events;
    } rows[] = {
        {2, {"value 0", "range 1 2", "value 2"}},
        {3, {"value 0", "range 1 3", "value 1", "value 3"}},
        {4, {"value 0", "range 1 4", "value 1", "value 2", "value 4"}},
        {5, {"value 0", "range 1 5", "value 1", "value 2", "value 3", "value 5"}},
    };
    for (const auto& row : rows) {
        makeProtected("p.kst", row.lines, "pw");
        EXPECT_EQ(unprotect("p.kst", "pw").outcome, files::Outcome::Completed);
        EXPECT_EQ(progress.events, row.events) << row.lines;
    }
}

TEST_F(FileWork, ProtectedFileOfTwoLinesGivesAnEmptyTextFile) {
    makeProtected("p.kst", 2, "pw");
    // An existing text file must be replaced even when there is nothing to put in the new one.
    writeFile(folder.path("p.txt"), "old text");
    ASSERT_EQ(unprotect("p.kst", "pw").outcome, files::Outcome::Completed);
    EXPECT_EQ(readFile(folder.path("p.txt")), "");
}

TEST_F(FileWork, LinesEndAtCarriageReturnAndAreWrittenWithCrLf) {
    // A carriage return ends a line and takes a line feed right after it along; a line feed
    // elsewhere is ordinary text. So "\r\r\n\n" is two empty lines and a third that holds a line
    // feed, and the two header lines bring the protected file to 5.
    const struct {
        std::string source;
        std::string restored;
        int protectedLines;
    } rows[] = {
        {"", "", 2},
        {"a", "a\r\n", 3},
        {"a\r\n", "a\r\n", 3},
        {"a\r", "a\r\n", 3},
        {"a\rb", "a\r\nb\r\n", 4},
        {"a\nb", "a\nb\r\n", 3},
        {"a\n", "a\n\r\n", 3},
        {"\n\r", "\n\r\n", 3},
        {"\r\n", "\r\n", 3},
        {"\r\n\r\n", "\r\n\r\n", 4},
        {"\r\r\n\n", "\r\n\r\n\n\r\n", 5},
        {"x\r\n\r\ny", "x\r\n\r\ny\r\n", 5},
    };
    for (const auto& row : rows) {
        writeFile(folder.path("t.txt"), row.source);
        ASSERT_EQ(protect("t.txt", "pw").outcome, files::Outcome::Completed);
        const std::string protectedFile = readFile(folder.path("t.kst"));
        // Carriage returns are counted because a line feed may also be part of a line.
        EXPECT_EQ(std::count(protectedFile.begin(), protectedFile.end(), '\r'), row.protectedLines)
            << row.source;
        EXPECT_EQ(protectedFile.substr(protectedFile.size() - 2), "\r\n");
        std::filesystem::remove(folder.path("t.txt"));
        ASSERT_EQ(unprotect("t.kst", "pw").outcome, files::Outcome::Completed);
        EXPECT_EQ(readFile(folder.path("t.txt")), row.restored) << row.source;
    }
}

TEST_F(FileWork, PasswordsCompareWithoutTrailingSpacesAndByExactCase) {
    // Trailing spaces are ignored on both sides, but leading and inner ones are not, which is why
    // "sec" does not open a file written under "sec ret".
    const struct {
        std::string written;
        std::string typed;
        files::Outcome outcome;
    } rows[] = {
        {"secret", "secret", files::Outcome::Completed},
        {"secret  ", "secret", files::Outcome::Completed},
        {"secret", "secret   ", files::Outcome::Completed},
        {"  secret", "  secret ", files::Outcome::Completed},
        {"a1!b 2?", "a1!b 2?", files::Outcome::Completed},
        {"Zz9 Q", "Zz9 Q", files::Outcome::Completed},
        {"pässwörd", "pässwörd", files::Outcome::Completed},
        {"пароль", "пароль", files::Outcome::Completed},
        {"  secret", "secret", files::Outcome::WrongPassword},
        {"secret", " secret", files::Outcome::WrongPassword},
        {"Secret", "secret", files::Outcome::WrongPassword},
        {"secret", "SECRET", files::Outcome::WrongPassword},
        {"secret", "secre", files::Outcome::WrongPassword},
        {"secret", "secrets", files::Outcome::WrongPassword},
        {"sec ret", "sec", files::Outcome::WrongPassword},
        {"secret", "", files::Outcome::WrongPassword},
        {"secret", "   ", files::Outcome::WrongPassword},
    };
    writeFile(folder.path("s.txt"), "text\r\n");
    for (int scheme = 1; scheme <= 3; ++scheme) {
        for (const auto& row : rows) {
            ASSERT_EQ(protect("s.txt", row.written, scheme).outcome, files::Outcome::Completed);
            // Renamed so that unprotecting writes p.txt and s.txt stays the source for every row.
            std::filesystem::rename(folder.path("s.kst"), folder.path("p.kst"));
            EXPECT_EQ(unprotect("p.kst", row.typed).outcome, row.outcome)
                << scheme << " [" << row.written << "] [" << row.typed << "]";
        }
    }
}

TEST_F(FileWork, PasswordHoldingALowerCaseMapCodeIsRefusedAndNeverMatches) {
    // Index 3 is the code that stands for "d" under scheme 1, which is why the file written by
    // hand below opens with "ad".
    const std::string password = std::string("a") + code(kSchemes[0].smallLetters[3]);
    writeFile(folder.path("s.txt"), "text\r\n");
    EXPECT_EQ(protect("s.txt", password, 1).outcome, files::Outcome::Failed);
    // A file protected under it before protect refused it: the code reads back as a letter.
    writeFile(folder.path("p.kst"), translated(password, protectTable(1, LineKind::Password)) +
                                        "\r\n" + std::string(5, code(kSchemeDigitCodes[0])) +
                                        "\r\ntext\r\n");
    EXPECT_EQ(unprotect("p.kst", password).outcome, files::Outcome::WrongPassword);
    EXPECT_EQ(unprotect("p.kst", "ad").outcome, files::Outcome::Completed);
}

TEST_F(FileWork, WrongPasswordWritesNothingAndTheRightOneThenReplacesTheTextFile) {
    makeProtected("letter.kst", 3, "Kestrel");
    writeFile(folder.path("letter.txt"), "older text");
    // Only the case of the first letter differs. Progress starts once the password is accepted, so
    // a wrong one leaves no events.
    const files::Result wrong = unprotect("letter.kst", "kestrel");
    EXPECT_EQ(wrong.outcome, files::Outcome::WrongPassword);
    EXPECT_TRUE(progress.events.empty());
    EXPECT_EQ(readFile(folder.path("letter.txt")), "older text");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"letter.kst", "letter.txt"}));

    const files::Result right = unprotect("letter.kst", "Kestrel");
    EXPECT_EQ(right.outcome, files::Outcome::Completed) << right.reason;
    EXPECT_EQ(right.outputPath, folder.path("letter.txt"));
    EXPECT_EQ(readFile(folder.path("letter.txt")), "line 1\r\n");
}

// Turns scheme digits into their codes: "12" gives entries 0 and 1 of the table. Digits must start
// at 1, since "0" would index before the table.
std::string schemeCodes(const std::string& digits) {
    std::string line;
    for (char digit : digits) line += code(kSchemeDigitCodes[digit - '1']);
    return line;
}

TEST_F(FileWork, SchemeLineOfFewerThanThreeDigitsSelectsNoScheme) {
    // The last character is a code that scheme 1 would turn back into "a". It must come out
    // unchanged, and the password line is plain text too, so completing with this body shows that
    // no scheme was applied.
    const std::string body = std::string("Ab1") + code(kSchemes[0].smallLetters[0]);
    writeFile(folder.path("raw.kst"), "Pw\r\nxy" + schemeCodes("3") + "\r\n" + body + "\r\n");
    EXPECT_EQ(unprotect("raw.kst", "pw").outcome, files::Outcome::WrongPassword);
    ASSERT_EQ(unprotect("raw.kst", "Pw").outcome, files::Outcome::Completed);
    EXPECT_EQ(readFile(folder.path("raw.txt")), body + "\r\n");
}

TEST_F(FileWork, SchemeLineTakesItsSchemeFromTheLastDigitBeforeAnUnknownThirdCharacter) {
    // Password and body are both written with the tables of scheme 2, so the right text comes back
    // only if the line "12x" selects 2 and not 1.
    const std::string password = translated("Pw", protectTable(2, LineKind::Password));
    const std::string body = translated("Hi 5", protectTable(2, LineKind::Body));
    writeFile(folder.path("raw.kst"),
              password + "\r\n" + schemeCodes("12") + "x\r\n" + body + "\r\n");
    ASSERT_EQ(unprotect("raw.kst", "Pw").outcome, files::Outcome::Completed);
    EXPECT_EQ(readFile(folder.path("raw.txt")), "Hi 5\r\n");
}

TEST_F(FileWork, EmptyPasswordLineAnswersEveryPasswordAsWrong) {
    // The scheme line is an ordinary one of five digits, so the refusal comes from the empty
    // password line alone.
    writeFile(folder.path("raw.kst"), "\r\n" + schemeCodes("11111") + "\r\nbody\r\n");
    for (const char* typed : {"x", " x", "a"})
        EXPECT_EQ(unprotect("raw.kst", typed).outcome, files::Outcome::WrongPassword) << typed;
}

TEST_F(FileWork, HugeHeaderLinesAreComparedWithoutHoldingThem) {
    const std::string password = translated("pw", protectTable(1, LineKind::Password));
    // Both header lines are over 3 MiB long. The spaces after the password count as trailing and
    // are ignored unless something follows them: the "x" in tail.kst comes after them all, so the
    // comparison has to reach the end of the line. The scheme must still be found, although its
    // digits come after all the filler.
    const std::string spaces(3 << 20, ' ');
    const std::string scheme = std::string(3 << 20, 'q') + schemeCodes("111");
    writeFile(folder.path("spaces.kst"), password + spaces + "\r\n" + scheme + "\r\nb\r\n");
    writeFile(folder.path("tail.kst"), password + spaces + "x\r\n" + scheme + "\r\nb\r\n");
    ASSERT_EQ(unprotect("spaces.kst", "pw").outcome, files::Outcome::Completed);
    EXPECT_EQ(readFile(folder.path("spaces.txt")), "b\r\n");
    EXPECT_EQ(unprotect("tail.kst", "pw").outcome, files::Outcome::WrongPassword);
}

}  // namespace
}  // namespace kestrelle::engine::testing
