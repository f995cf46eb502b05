// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "rich_text_fixtures.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {
namespace {

const std::filesystem::path kData = KESTRELLE_TEXT_TEST_DATA;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compared by size and hash; on a difference, the first differing offset and what stands there.
void expectSameText(const std::string& actual, const std::string& expected) {
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(std::hash<std::string>{}(actual), std::hash<std::string>{}(expected));
    const auto [differs, _] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (differs != actual.end() || actual.size() != expected.size()) {
        const auto offset = static_cast<std::size_t>(differs - actual.begin());
        ADD_FAILURE() << "first difference at byte " << offset << ": read \""
                      << actual.substr(offset, 40) << "\", exported \""
                      << expected.substr(offset, 40) << "\"";
    }
}

// LibreOffice's own text export of the same RTF starts with a byte-order mark and ends every
// paragraph, the last one too, with a line feed; the reader's plain text joins paragraphs with
// line feeds. Apart from those two, the texts are the same byte for byte.
TEST(RtfLibreOfficeDocument, PlainTextAgreesWithLibreOfficesExport) {
    const Document document = readRtf(readFile(kData / "lo_utf8-demo.rtf"));
    ASSERT_TRUE(fixtures::isWellFormed(document));

    std::string exported = readFile(kData / "lo_utf8-demo.lo.txt");
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    ASSERT_TRUE(exported.starts_with(byteOrderMark));
    exported.erase(0, byteOrderMark.size());

    expectSameText(plainText(document) + "\n", exported);
}

TEST(RtfLibreOfficeDocument, ParagraphsKeepTheirPreformattedFont) {
    const Document document = readRtf(readFile(kData / "lo_utf8-demo.rtf"));
    ASSERT_GT(document.paragraphs.size(), 2u);
    const Paragraph& heading = document.paragraphs[1];
    ASSERT_EQ(heading.runs.size(), 1u);
    EXPECT_EQ(heading.runs[0].text, "UTF-8 encoded sample plain-text file");
    EXPECT_EQ(heading.runs[0].format->fontFamily, "DejaVu Sans Mono");
    EXPECT_EQ(heading.runs[0].format->pointSize, 10);
    EXPECT_EQ(heading.format.alignment, Alignment::Left);
}

}  // namespace
}  // namespace kestrelle::text
