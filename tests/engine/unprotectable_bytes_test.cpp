// SPDX-License-Identifier: MIT
// A text to protect that holds a byte which would not come back is refused before anything is
// written, with the byte, its line and, outside UTF-8, what to do about it.
#include "engine/unprotectable_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine/translation_tables.h"
#include "engine_test_support.h"
#include "files/bytes.h"

namespace kestrelle::engine::testing {
namespace {

// The bytes that some scheme's body restore turns into something else while its protect leaves
// them alone: what unprotect would change. Found from the tables, not from the maps' values.
bool changedByUnprotect(int byte) {
    // The scheme is drawn only when the text is protected, so a byte counts as soon as one of the
    // three would change it.
    for (int scheme = 1; scheme <= 3; ++scheme) {
        const ByteTable& protect = protectTable(scheme, LineKind::Body);
        const ByteTable& restore = restoreTable(scheme, LineKind::Body);
        // 0xFC is such a byte: protect keeps it, but restore reads it as the code of a small
        // letter.
        if (protect[byte] == byte && restore[byte] != byte) return true;
    }
    return false;
}

// Checks both directions, so a byte that would survive must not be refused either. NUL is listed
// apart because no map uses it as a code.
TEST(UnprotectableBytes, AreNulAndEveryByteThatUnprotectWouldChange) {
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(isUnprotectable(static_cast<unsigned char>(byte)),
                  byte == 0 || changedByUnprotect(byte))
            << byte;
}

TEST(UnprotectableBytes, AreFoundWhereverTheyStandAmongText) {
    const std::string text = "A line of text\tand 0123456789\r\n\f";
    for (int byte = 0; byte < 256; ++byte) {
        // The offsets lie at both ends and on either side of 8 and 64, where a search that takes
        // several bytes at a time could slip.
        for (std::size_t offset : {0, 7, 8, 63, 64, 65, 200, 255}) {
            std::string bytes;
            while (bytes.size() < 256) bytes += text;
            bytes.resize(256);
            bytes[offset] = static_cast<char>(byte);
            const std::size_t found = findUnprotectable(files::bytesOf(bytes));
            // With nothing to find, the search gives the size of the text, here 256. The text
            // around the byte holds tab, CR, LF and form feed, which must not be reported.
            EXPECT_EQ(found, isUnprotectable(static_cast<unsigned char>(byte)) ? offset : 256)
                << byte << " at " << offset;
        }
    }
}

// Leaves the outcome to the caller, which can also inspect the folder afterwards.
files::Result protect(const TempFolder& folder, const std::string& bytes) {
    writeFile(folder.path("source.txt"), bytes);
    ScriptedClock clock;
    ScriptedRandom random({2});
    RecordingProgress progress;
    return protectFile(folder.path("source.txt"), "pw", clock, random, progress);
}

TEST(UnprotectableBytes, RefuseTheTextWithTheByteItsLineAndWhetherItIsUtf8) {
    const std::string twoLines = "first line\r\nsecond\r\n";
    // Some texts are split into two literals because a hex escape takes in every hex digit that
    // follows: "\xDFe" would be one escape. When a text has several such bytes, the first is
    // expected, as with 0xFC before 0xDF. Lines are counted as when protecting: a lone CR ends
    // one, a lone LF does not.
    const struct {
        const char* what;
        std::string text;
        const char* byte;
        int line;
        bool utf8;
    } rows[] = {
        {"Latin-1 letters",
         "Gr\xFC\xDF"
         "e",
         "0xFC", 1, false},
        {"Windows-1252 after two lines",
         twoLines + "Stra\xDF"
                    "e\r\n",
         "0xDF", 3, false},
        {"a private use character", "icon \xEE\x80\x80", "0xEE", 1, true},
        {"the IPA tie bar U+0361", "t\xCD\xA1s", "0xCD", 1, true},
        {"Syriac", twoLines + "\xDC\x90", "0xDC", 3, true},
        {"Thaana", "\xDE\x80", "0xDE", 1, true},
        {"NKo", "\xDF\x80", "0xDF", 1, true},
        {"the flag of England (tag characters)",
         "\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xA5\xF3\xA0\x81\xAE"
         "\xF3\xA0\x81\xA7\xF3\xA0\x81\xBF",
         "0xF3", 1, true},
        {"an ideographic variation selector", "\xE8\xBE\xBB\xF3\xA0\x84\x80", "0xF3", 1, true},
        {"a control code among lines ending in LF alone", "a\nb\x02\n", "0x02", 1, true},
        {"a character cut by the end of the file", "end \xEE\x80", "0xEE", 1, false},
        {"a lone CR ends a line", "a\rb\rc\x14", "0x14", 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        const files::Result result = protect(folder, row.text);
        EXPECT_EQ(result.outcome, files::Outcome::Failed);
        const std::string expected = std::string("holds the byte ") + row.byte + " on line " +
                                     std::to_string(row.line) + ",";
        EXPECT_NE(result.reason.find(expected), std::string::npos) << result.reason;
        // The advice to save as UTF-8 must appear exactly when the text is not valid UTF-8. It
        // would not help with valid text, whose character holds the byte in UTF-8 too.
        EXPECT_EQ(result.reason.find("save it as UTF-8 first") != std::string::npos, !row.utf8)
            << result.reason;
        // A refusal must leave no output and no half-written file beside the source.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"source.txt"});
    }
}

// 0xDC is the last byte of the first block and 0x90 the first of the second. Judged by the first
// block alone, the character would look cut off and the reason would wrongly speak of UTF-8.
TEST(UnprotectableBytes, CharacterAcrossTheBlockBoundaryIsReadWholeForTheReason) {
    TempFolder folder;
    const std::string lines(files::kBlockSize - 1, 'a');
    const files::Result result = protect(folder, lines +
                                                     "\xDC\x90"
                                                     "\r\n");
    EXPECT_NE(result.reason.find("0xDC on line 1, which"), std::string::npos) << result.reason;
    EXPECT_EQ(result.reason.find("UTF-8"), std::string::npos) << result.reason;
}

TEST(UnprotectableBytes, NulByteIsRefusedWithItsLine) {
    TempFolder folder;
    // The length is given because a string built from the bare literal would stop at the NUL. The
    // nine bytes are "one", CR, LF, "two" and the NUL.
    const files::Result result = protect(folder, std::string("one\r\ntwo\0", 9));
    EXPECT_NE(result.reason.find("holds a NUL byte on line 2"), std::string::npos) << result.reason;
}

}  // namespace
}  // namespace kestrelle::engine::testing
