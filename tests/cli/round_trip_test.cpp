// SPDX-License-Identifier: MIT
#include <ostream>
#include <string>

#include "cli_fixture.h"

namespace kestrelle::cli_test {
namespace {

// Protects a text, deletes it, unprotects the result and compares what comes back with what the
// line rules promise. A lone CR becomes CR LF, a lone LF is kept as an ordinary character, and a
// last line without an end gains CR LF, while an empty text stays empty. The table and the test on
// UTF-8 files share one helper, which also checks the exact output of both runs.
struct RoundTrip {
    const char* name;
    std::string text;
    std::string textBack;  // what the line rules give back: every line ends in CR LF
};
void PrintTo(const RoundTrip& row, std::ostream* out) {
    *out << row.name;
}

using CliRoundTripTest = CliTableTest<RoundTrip>;

// Protects, moves the text away, unprotects, and returns the text that came back.
std::string protectAndUnprotect(const CliFolder& folder, const std::string& text) {
    const auto source = folder.work() / "letter.txt";
    const auto protectedFile = folder.work() / "letter.kst";
    writeFile(source, text);

    // A test may call this helper twice in the same folder, and letter.kst from the first call is
    // then still there to be replaced. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    const CliRun protectRun = folder.protect(source, "Kestrelle1\n", Existing::Replaced);
    EXPECT_EQ(protectRun.exitStatus, 0) << protectRun.err;
    EXPECT_EQ(protectRun.out, "Protection Complete!\n" + protectedFile.string() + "\n");
    EXPECT_EQ(protectRun.err, "");

    std::filesystem::remove(source);
    const CliRun unprotectRun = folder.unprotect(protectedFile, "Kestrelle1\n");
    EXPECT_EQ(unprotectRun.exitStatus, 0) << unprotectRun.err;
    EXPECT_EQ(unprotectRun.out, "UNProtection Complete!\n" + source.string() + "\n");
    EXPECT_EQ(unprotectRun.err, "");
    // The marker keeps a missing file apart from an empty one; returning "" would let the Empty
    // row pass with no file written.
    return std::filesystem::exists(source) ? readFile(source) : "(no text file)";
}

TEST_P(CliRoundTripTest, TextComesBack) {
    EXPECT_EQ(protectAndUnprotect(*this, GetParam().text), GetParam().textBack);
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, CliRoundTripTest,
    ::testing::Values(RoundTrip{"CrLf", "Dear Sir,\r\n\r\n\tThe 3 boxes arrive Monday.\r\n",
                                "Dear Sir,\r\n\r\n\tThe 3 boxes arrive Monday.\r\n"},
                      RoundTrip{"LfOnlyIsOneLine", "first\nsecond\n", "first\nsecond\n\r\n"},
                      RoundTrip{"LoneCr", "first\rsecond", "first\r\nsecond\r\n"},
                      RoundTrip{"NoFinalLineEnd", "first\r\nlast", "first\r\nlast\r\n"},
                      RoundTrip{"Empty", "", ""},
                      RoundTrip{
                          "EveryPrintableAscii",
                          " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                          "abcdefghijklmnopqrstuvwxyz{|}~\r\n",
                          " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                          "abcdefghijklmnopqrstuvwxyz{|}~\r\n"}),
    RowName{});

// A reader that went away before the completion was printed ended the run by SIGPIPE.
TEST_F(CliTest, ClosedStandardOutputStillCompletes) {
    writeFile(work() / "letter.txt", "Dear Sir,\r\n");
    const CliRun run = this->run({"protect", "--password-stdin", "letter.txt"}, "Kestrelle1\n",
                                 StandardOutput::Closed);
    EXPECT_TRUE(run.exited) << "ended by a signal";
    EXPECT_EQ(run.exitStatus, 0);
    std::filesystem::remove(work() / "letter.txt");
    // Exit status 0 alone would not prove that the protected file is complete, so it is opened
    // again.
    EXPECT_EQ(unprotect(work() / "letter.kst", "Kestrelle1\n").exitStatus, 0);
    EXPECT_EQ(readFile(work() / "letter.txt"), "Dear Sir,\r\n");
}

TEST_F(CliTest, Utf8TextInManyScriptsComesBackByteForByte) {
    const std::filesystem::path data = KESTRELLE_TEST_DATA;
    // This comes back unchanged only because the file already ends in CR LF; otherwise one would
    // be added.
    const std::string crlf = readFile(data / "UTF-8-demo.crlf.txt");
    EXPECT_EQ(protectAndUnprotect(*this, crlf), crlf);

    // With LF alone the whole file is one line, which gains a CR LF.
    const std::string lf = readFile(data / "UTF-8-demo.txt");
    EXPECT_EQ(protectAndUnprotect(*this, lf), lf + "\r\n");
}

}  // namespace
}  // namespace kestrelle::cli_test
