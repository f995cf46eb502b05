// SPDX-License-Identifier: MIT
// Text that goes through protect and unprotect comes back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine/schemes.h"
#include "engine/translation_tables.h"
#include "engine_test_support.h"
#include "same_bytes.h"

namespace kestrelle::engine::testing {
namespace {

// Sends samples through protectUnder and unprotectFile and compares what returns. The RoundTrip
// tests share a fixture with its own folder and run under schemes 1, 2 and 3, taking the scheme
// from the test parameter. The ProtectedFile tests write the protected file by hand under scheme 1
// instead, which lets them place a header's or body's CR on a chosen byte. Several samples are
// sized from files::kBlockSize so that a line end falls across two blocks.
const std::string kScripts =
    "Accented Latin: Dès Noël où un zéphyr haï me vêt de glaçons würmiens, ÆØÅ æøå ŁŚŻ ČŠŽ ő ű\r\n"
    "Cyrillic: Съешь же ещё этих мягких французских булок, да выпей чаю. Ґанок, Її\r\n"
    "Greek: Ξεσκεπάζω τὴν ψυχοφθόρα βδελυγμία. ΑΒΓΔ αβγδ ώ ϊ\r\n"
    "Hebrew: דג סקרן שט בים מאוכזב ולפתע מצא חברה\r\n"
    "Arabic: نص حكيم له سر قاطع وذو شأن عظيم مكتوب على ثوب أخضر ومغلف بجلد أزرق\r\n"
    "Persian: به نام خداوند جان و خرد، کزین برتر اندیشه برنگذرد — گچپژ ۱۲۳۴\r\n"
    "Devanagari: ऋषियों को सताने वाले दुष्ट राक्षसों के राजा रावण का सर्वनाश करने वाले\r\n"
    "Thai: เป็นมนุษย์สุดประเสริฐเลิศคุณค่า กว่าบรรดาฝูงสัตว์เดรัจฉาน\r\n"
    "Chinese: 天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。繁體字：龍鳳\r\n"
    "Japanese: いろはにほへと ちりぬるを カタカナ 漢字 ｶﾀｶﾅ\r\n"
    "Korean: 다람쥐 헌 쳇바퀴에 타고파. 한글 ㄱㄴㄷ\r\n"
    "Emoji: 😀 👍🏽 👨‍👩‍👧 🇩🇪 🇯🇵 ❤️ 🦊 ☕\r\n"
    "Symbols: € £ ¥ © ® ™ ‰ • … “quotes” ‘single’ « » ¿¡ ° ± × ÷ ½ →\r\n"
    "ASCII: The quick brown fox jumps over the lazy dog 0123456789 "
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t\r\n";

class RoundTrip : public ::testing::TestWithParam<int> {
protected:
    // Protects `text` and unprotects it again; gives what comes back.
    std::string roundTrip(const std::string& text) {
        writeFile(folder.path("sample.txt"), text);
        protectUnder(GetParam(), folder.path("sample.txt"), "Ω pw");
        // Without this, the read at the end could return the text written above even if
        // unprotectFile wrote nothing.
        std::filesystem::remove(folder.path("sample.txt"));
        const files::Result result = unprotectFile(folder.path("sample.kst"), "Ω pw", progress);
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(result.outcome, files::Outcome::Completed) << result.reason;
        return readFile(folder.path("sample.txt"));
    }

    TempFolder folder;
    // Only unprotectFile reports here, so the last event counts the password and scheme lines as
    // well as the body's. Events add up when one test calls roundTrip twice.
    RecordingProgress progress;
};

TEST_P(RoundTrip, Utf8TextInCommonScriptsComesBack) {
    EXPECT_TRUE(sameBytes(roundTrip(kScripts), kScripts));
}

TEST_P(RoundTrip, Utf8DemoComesBack) {
    const std::string crlf = readFile(KESTRELLE_TEST_DATA "/UTF-8-demo.crlf.txt");
    EXPECT_TRUE(sameBytes(roundTrip(crlf), crlf));
    // With LF line ends the whole file is one line, which gains a terminator.
    const std::string lf = readFile(KESTRELLE_TEST_DATA "/UTF-8-demo.txt");
    EXPECT_TRUE(sameBytes(roundTrip(lf), lf + "\r\n"));
}

TEST_P(RoundTrip, EveryByteThatNoMapProducesComesBack) {
    std::string text;
    const ByteTable& protect = protectTable(GetParam(), LineKind::Body);
    for (int byte = 1; byte < 256; ++byte) {
        bool produced = false;
        // A byte that some other byte turns into could not be told apart on the way back, so it is
        // left out; a byte that only maps to itself stays. If the table turned 65 into 78, the
        // text would hold no 78.
        for (int plain = 0; plain < 256; ++plain)
            produced = produced || (protect[plain] == byte && plain != byte);
        // A CR would end the line early and come back as CR LF.
        if (!produced && byte != '\r') text += static_cast<char>(byte);
    }
    text += "\r\n";
    EXPECT_TRUE(sameBytes(roundTrip(text), text));
}

TEST_P(RoundTrip, LinesLongerThanABlockComeBack) {
    std::string line;
    while (line.size() < 3 * files::kBlockSize) line += "Long line, LF only: ÄÖÜ 12345 xyz\n";
    // The LFs end no line, so this is one line of over three blocks followed by a short one.
    EXPECT_TRUE(sameBytes(roundTrip(line + "\r\nshort\r\n"), line + "\r\nshort\r\n"));
}

TEST_P(RoundTrip, CrLfSplitAcrossBlocksStaysOneTerminator) {
    std::string text(files::kBlockSize - 1, 'a');
    text += "\r\nb\r\n";
    EXPECT_TRUE(sameBytes(roundTrip(text), text));
    // Password line, scheme line and two body lines make 4; taking the split CR LF as two ends
    // would give more.
    EXPECT_EQ(progress.events.back(), "value 4");
}

// A header line whose CR ends the first block: its LF, first in the next, is no body line.
TEST(ProtectedFile, HeaderLineEndSplitAcrossBlocksStartsNoBodyLine) {
    const std::string password = translated("pw", protectTable(1, LineKind::Password));
    const std::string schemeLine(5, static_cast<char>(kSchemeDigitCodes[0]));
    // Puts the password line's CR at offset kBlockSize - 1, the last byte of the first block.
    const std::size_t spacesToEndFirstLine = files::kBlockSize - 1 - password.size();
    // Takes off the first CR LF and the five scheme digits, 7 bytes in all, so that the scheme
    // line's CR lands on that same offset.
    const std::size_t spacesToEndSecondLine = spacesToEndFirstLine - 2 - schemeLine.size();
    for (const std::size_t spaces : {spacesToEndFirstLine, spacesToEndSecondLine}) {
        TempFolder folder;
        RecordingProgress progress;
        const std::string header =
            password + std::string(spaces, ' ') + "\r\n" + schemeLine + "\r\n";
        writeFile(folder.path("split.kst"), header + "Uryyb\r\n");
        ASSERT_EQ(unprotectFile(folder.path("split.kst"), "pw", progress).outcome,
                  files::Outcome::Completed);
        // A stray body line would show as more than these 7 bytes, and as a progress value above
        // 3.
        EXPECT_EQ(readFile(folder.path("split.txt")).size(), std::string("Hello\r\n").size())
            << spaces;
        EXPECT_EQ(progress.events.back(), "value 3") << spaces;
    }
}

TEST_P(RoundTrip, CrAtTheEndOfABlockBeforeAnotherLineEndsOneLine) {
    std::string text(files::kBlockSize - 1, 'a');
    text += "\rb";
    // The CR can only be judged once the next block shows b instead of LF. Both lines then get a
    // CR LF: the first in place of its lone CR, the last because it had no end.
    EXPECT_TRUE(sameBytes(roundTrip(text), std::string(files::kBlockSize - 1, 'a') + "\r\nb\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Schemes, RoundTrip, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Scheme" + std::to_string(info.param); });

TEST(ProtectedFile, CrLfSplitAcrossBlocksStaysOneTerminator) {
    TempFolder folder;
    RecordingProgress progress;
    const std::string header = translated("pw", protectTable(1, LineKind::Password)) + "\r\n" +
                               std::string(5, static_cast<char>(kSchemeDigitCodes[0])) + "\r\n";
    // Header and body together fill all but one byte of the first block, which the CR takes.
    // Spaces and the full stop serve as text because scheme 1 is expected to leave them as they
    // are.
    const std::string body(files::kBlockSize - 1 - header.size(), ' ');
    writeFile(folder.path("split.kst"), header + body + "\r\n.\r\n");
    ASSERT_EQ(unprotectFile(folder.path("split.kst"), "pw", progress).outcome,
              files::Outcome::Completed);
    EXPECT_TRUE(sameBytes(readFile(folder.path("split.txt")), body + "\r\n.\r\n"));
    EXPECT_EQ(progress.events.back(), "value 4");
}

}  // namespace
}  // namespace kestrelle::engine::testing
