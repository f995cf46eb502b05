// SPDX-License-Identifier: MIT
// The body of a protected file holds each source line translated and ending in CR LF, and the
// progress shows each line once, wherever the line ends fall among the blocks that are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine/translation_tables.h"
#include "engine_test_support.h"
#include "files/bytes.h"
#include "same_bytes.h"

namespace kestrelle::engine::testing {
namespace {

constexpr int kScheme = 2;

// The body that protect must write, line by line through the splitter, and how many lines.
class ExpectedBody {
public:
    void lineStart() { ++lines; }
    void content(std::span<const unsigned char> piece) {
        body += translated({reinterpret_cast<const char*>(piece.data()), piece.size()},
                           protectTable(kScheme, LineKind::Body));
    }
    void lineEnd() { body += "\r\n"; }

    std::string body;
    int lines = 0;
};

ExpectedBody expectedFor(const std::string& text) {
    ExpectedBody expected;
    LineSplitter splitter(expected);
    splitter.feed(files::bytesOf(text));
    splitter.finish();
    return expected;
}

// Protects the text and returns the file's body: the file without its password line and scheme
// line.
std::string protectedBodyOf(const std::string& text, RecordingProgress& progress) {
    TempFolder folder;
    writeFile(folder.path("text.txt"), text);
    ScriptedClock clock;
    ScriptedRandom random({kScheme});
    EXPECT_EQ(protectFile(folder.path("text.txt"), "pw", clock, random, progress).outcome,
              files::Outcome::Completed);
    const std::string protectedFile = readFile(folder.path("text.kst"));
    const std::size_t passwordEnd = protectedFile.find("\r\n");
    return protectedFile.substr(protectedFile.find("\r\n", passwordEnd + 2) + 2);
}

TEST(ProtectedBody, EveryLineEndAtEveryPlaceAroundTheBlockBoundary) {
    const std::string endings[] = {"\r\n", "\r", "\rb", "\r\nb", "\n", "\nb", "b", "\r\r\n", ""};
    for (std::size_t beforeBoundary = 1; beforeBoundary <= 2; ++beforeBoundary) {
        for (const std::string& ending : endings) {
            SCOPED_TRACE("ending of " + std::to_string(ending.size()) + " bytes at " +
                         std::to_string(beforeBoundary) + " before the boundary");
            // Long lines: the progress records a line at a time.
            const std::string line = std::string(1000, 'x') + " Text 09\r\n";
            std::string text;
            while (text.size() < files::kBlockSize - beforeBoundary) text += line;
            text.resize(files::kBlockSize - beforeBoundary);
            text += ending;
            const ExpectedBody expected = expectedFor(text);

            RecordingProgress progress;
            EXPECT_TRUE(sameBytes(protectedBodyOf(text, progress), expected.body));

            std::vector<std::string> shown{"range 1 " + std::to_string(expected.lines), "value 1"};
            for (int line = 1; line <= expected.lines; ++line)
                shown.push_back("value " + std::to_string(line));
            shown.push_back("value " + std::to_string(expected.lines));
            EXPECT_EQ(progress.events, shown);
        }
    }
}

TEST(ProtectedBody, LinesOfLoneCarriageReturnsAndLineFeedsAlone) {
    for (const std::string text : {"a\rb\rc", "\r\r\r", "\n\n", "a\n\rb\r\n\n", "\r\n"}) {
        RecordingProgress progress;
        EXPECT_EQ(protectedBodyOf(text, progress), expectedFor(text).body);
    }
}

}  // namespace
}  // namespace kestrelle::engine::testing
