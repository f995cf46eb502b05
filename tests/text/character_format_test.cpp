// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "rich_text_fixtures.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {
namespace {

using fixtures::documentWithBody;

// Checks which character format a reading of RTF leaves on its text, and where text is divided
// into runs. Bodies are wrapped into whole documents by documentWithBody and read by readRtf, and
// the format found on a run is compared as one object with an expected one. Expected formats start
// from timesNewRoman, the format of text without control words of its own, and name just what
// differs from it. The table covers single runs of "x"; the second test covers several runs in one
// paragraph.
CharacterFormat timesNewRoman() {
    CharacterFormat format;
    format.fontFamily = "Times New Roman";
    return format;
}

// The change is applied to a fresh copy, so one row cannot alter the format another row expects. A
// template takes the rows' generic lambdas directly, without giving them a type.
template <typename Change>
CharacterFormat timesNewRomanWith(Change change) {
    CharacterFormat format = timesNewRoman();
    change(format);
    return format;
}

struct FormatRow {
    const char* body;  // formats the text "x"
    CharacterFormat format;
};

TEST(RtfCharacterFormat, EachControlWordGivesItsFormat) {
    using V = VerticalPosition;
    // \fs counts half points: \fs20 gives 10 and \fs21 gives 10.5, while \fs0 is raised to 1. \cf9
    // leaves the text without a colour, as \cf0 does. In the last row the group closes before "x",
    // so its settings are gone by then, and the blank after \sub merely ends the control word and
    // makes no run.
    const std::vector<FormatRow> rows = {
        {"x", timesNewRoman()},
        {R"(\f1\fs20 x)", timesNewRomanWith([](auto& f) {
             f.fontFamily = "Arial";
             f.pointSize = 10;
         })},
        {R"(\f2 x)", timesNewRomanWith([](auto& f) { f.fontFamily = "\u5B8B\u4F53"; })},
        {R"(\f7 x)", timesNewRomanWith([](auto& f) { f.fontFamily.clear(); })},
        {R"(\fs21 x)", timesNewRomanWith([](auto& f) { f.pointSize = 10.5; })},
        {R"(\fs0 x)", timesNewRomanWith([](auto& f) { f.pointSize = 1; })},
        {R"(\b\i\ul\strike x)",
         timesNewRomanWith([](auto& f) { f.bold = f.italic = f.underline = f.strike = true; })},
        {R"(\b\i\ul\strike\b0\i0\ul0\strike0 x)", timesNewRoman()},
        {R"(\ul\ulnone x)", timesNewRoman()},
        {R"(\ulwave x)", timesNewRomanWith([](auto& f) { f.underline = true; })},
        {R"(\striked1 x)", timesNewRomanWith([](auto& f) { f.strike = true; })},
        {R"(\super x)", timesNewRomanWith([](auto& f) { f.position = V::Superscript; })},
        {R"(\sub x)", timesNewRomanWith([](auto& f) { f.position = V::Subscript; })},
        {R"(\super\nosupersub x)", timesNewRoman()},
        {R"(\up6 x)", timesNewRomanWith([](auto& f) { f.position = V::Superscript; })},
        {R"(\dn6 x)", timesNewRomanWith([](auto& f) { f.position = V::Subscript; })},
        {R"(\cf1 x)", timesNewRomanWith([](auto& f) { f.colour = 0xFF0000; })},
        {R"(\cf2 x)", timesNewRomanWith([](auto& f) { f.colour = 0x0000FF; })},
        {R"(\cf1\cf0 x)", timesNewRoman()},
        {R"(\cf9 x)", timesNewRoman()},
        {R"(\f1\fs40\b\i\ul\strike\super\cf1\plain x)", timesNewRoman()},
        {R"({\f1\b\cf2\sub }x)", timesNewRoman()},
    };
    for (const FormatRow& row : rows) {
        const Document document = readRtf(documentWithBody(row.body));
        // These two stop the test before the indexing below could reach past an empty list.
        ASSERT_EQ(document.paragraphs.size(), 1u) << row.body;
        ASSERT_EQ(document.paragraphs[0].runs.size(), 1u) << row.body;
        EXPECT_EQ(document.paragraphs[0].runs[0].text, "x") << row.body;
        // The format is held behind a pointer-like member, so it is dereferenced to compare the
        // values.
        EXPECT_EQ(*document.paragraphs[0].runs[0].format, row.format) << row.body;
    }
}

TEST(RtfCharacterFormat, RunsSplitWhereTheFormatChangesAndJoinWhereItDoesNot) {
    const Document document = readRtf(documentWithBody(
        R"(plain {\b bold} {\i\cf1 red {\ul under}}\par one{} run{\b0  only}\par)"));
    ASSERT_EQ(document.paragraphs.size(), 2u);

    // "under" is italic and red as well as underlined, because an inner group starts from the
    // format of the group around it. The blank between two groups has neither group's format and
    // so stands as a run of its own.
    const std::vector<std::pair<std::string, CharacterFormat>> expected = {
        {"plain ", timesNewRoman()},
        {"bold", timesNewRomanWith([](auto& f) { f.bold = true; })},
        {" ", timesNewRoman()},
        {"red ", timesNewRomanWith([](auto& f) {
             f.italic = true;
             f.colour = 0xFF0000;
         })},
        {"under", timesNewRomanWith([](auto& f) {
             f.italic = f.underline = true;
             f.colour = 0xFF0000;
         })},
    };
    const auto& runs = document.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].first) << i;
        EXPECT_EQ(*runs[i].format, expected[i].second) << i;
    }

    // Neither the empty group nor \b0 on text that is not bold changes the format, so the three
    // pieces join. Of the two blanks after \b0, the first ends the control word and the second is
    // text.
    ASSERT_EQ(document.paragraphs[1].runs.size(), 1u);
    EXPECT_EQ(document.paragraphs[1].runs[0].text, "one run only");
}

}  // namespace
}  // namespace kestrelle::text
