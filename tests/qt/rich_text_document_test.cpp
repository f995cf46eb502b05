// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/rich_text_document.h"
#include "platform/qt/twips.h"
#include "text/rtf_reader.h"

namespace kestrelle::platform::qt {
namespace {

// Builds small text models, writes them into a QTextDocument through RichTextWriter and reads
// blocks, fragments and plain text back to compare them with the model. The helpers below share
// that path: run makes a formatted piece, showRichText writes the model, and fragmentsOf takes a
// block apart again. The last test also feeds its models to RichTextHeight and holds the estimate
// against the height Qt lays out. For that comparison the document and the estimate must use the
// same line width.
constexpr int kLineWidth = 600;  // pixels

// Qt joins neighbouring characters of equal format into one fragment, so the fragments match the
// model's runs only where adjacent runs differ. An empty block gives an empty vector.
std::vector<QTextFragment> fragmentsOf(const QTextBlock& block) {
    std::vector<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it) fragments.push_back(it.fragment());
    return fragments;
}

// Allocates a new format object on each call, so two runs made from one format hold equal values
// behind different pointers.
text::Run run(std::string text, const text::CharacterFormat& format) {
    return {std::move(text), std::make_shared<const text::CharacterFormat>(format)};
}

// The writer is gone before the caller looks at the document. A model without paragraphs still
// makes a writer but never calls add.
void showRichText(QTextDocument& document, const text::Document& model) {
    RichTextWriter writer(document);
    for (const text::Paragraph& paragraph : model.paragraphs) writer.add(paragraph);
}

text::Document twoParagraphs() {
    // Shares its font family with the plain run after it, so only weight and colour tell the two
    // apart.
    text::CharacterFormat boldRed;
    boldRed.fontFamily = "Times New Roman";
    boldRed.bold = true;
    boldRed.colour = 0xFF0000;
    text::CharacterFormat plain;
    plain.fontFamily = "Times New Roman";
    text::CharacterFormat decorated;
    decorated.fontFamily = "Arial";
    decorated.pointSize = 14.5;
    decorated.italic = decorated.underline = decorated.strike = true;
    decorated.position = text::VerticalPosition::Superscript;

    text::ParagraphFormat centred;
    centred.alignment = text::Alignment::Centre;
    text::ParagraphFormat indented;
    indented.alignment = text::Alignment::Justify;
    // The two indents differ, so a mix-up of left and right would show. The negative first line
    // makes a hanging indent.
    indented.leftIndentTwips = 1440;
    indented.rightIndentTwips = 720;
    indented.firstLineIndentTwips = -360;

    text::Document model;
    model.paragraphs.push_back({centred, {run("Hello", boldRed), run(" world", plain)}});
    model.paragraphs.push_back({indented, {run("note", decorated)}});
    return model;
}

TEST(RichTextDocument, ParagraphsAndRunsKeepTheirFormats) {
    QTextDocument document;
    showRichText(document, twoParagraphs());
    // Asserted, not just expected, because the checks below walk to the second block.
    ASSERT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.toPlainText(), "Hello world\nnote");

    const QTextBlock title = document.firstBlock();
    EXPECT_EQ(title.blockFormat().alignment(), Qt::AlignHCenter);
    const auto titleRuns = fragmentsOf(title);
    ASSERT_EQ(titleRuns.size(), 2u);
    EXPECT_EQ(titleRuns[0].text(), "Hello");
    EXPECT_EQ(titleRuns[0].charFormat().fontWeight(), QFont::Bold);
    // The model's colour has red in its highest byte: 0xFF0000 must come out as 255, 0, 0.
    EXPECT_EQ(titleRuns[0].charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(titleRuns[0].charFormat().fontFamilies().toStringList(),
              QStringList{"Times New Roman"});
    EXPECT_EQ(titleRuns[1].charFormat().fontWeight(), QFont::Normal);
    // A run without a colour must leave the brush unset, not set it to black, so that the view's
    // own text colour applies.
    EXPECT_FALSE(titleRuns[1].charFormat().hasProperty(QTextFormat::ForegroundBrush));

    const QTextBlock note = title.next();
    EXPECT_EQ(note.blockFormat().alignment(), Qt::AlignJustify);
    // Both sides go through toPixels, so this checks which field reaches which margin, not the
    // scale itself.
    EXPECT_EQ(note.blockFormat().leftMargin(), toPixels(1440));
    EXPECT_EQ(note.blockFormat().rightMargin(), toPixels(720));
    EXPECT_EQ(note.blockFormat().textIndent(), toPixels(-360));
    const auto noteRuns = fragmentsOf(note);
    ASSERT_EQ(noteRuns.size(), 1u);
    const QTextCharFormat decorated = noteRuns[0].charFormat();
    EXPECT_EQ(decorated.fontFamilies().toStringList(), QStringList{"Arial"});
    // 14.5 has an exact binary value, so plain equality will do.
    EXPECT_EQ(decorated.fontPointSize(), 14.5);
    EXPECT_TRUE(decorated.fontItalic());
    EXPECT_TRUE(decorated.fontUnderline());
    EXPECT_TRUE(decorated.fontStrikeOut());
    EXPECT_EQ(decorated.verticalAlignment(), QTextCharFormat::AlignSuperScript);
}

// Each format is converted once and shared; formats that differ in one detail, even one that
// hashes alike (black and no colour), each keep their own.
TEST(RichTextDocument, RunsThatDifferInOneDetailKeepTheirOwnFormats) {
    text::CharacterFormat black;
    black.colour = 0x000000;
    text::CharacterFormat larger;
    larger.pointSize = 13;
    const text::CharacterFormat plain;
    text::Document model;
    // The two black runs stand apart: side by side, Qt would join them into one fragment and the
    // count of four would fail.
    model.paragraphs.push_back(
        {{}, {run("a", black), run("b", plain), run("c", larger), run("d", black)}});
    // The same plain format again in another paragraph, to check that the format carries over from
    // block to block.
    model.paragraphs.push_back({{}, {run("e", plain)}});
    QTextDocument document;
    showRichText(document, model);

    const auto runs = fragmentsOf(document.firstBlock());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].charFormat().hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(runs[1].charFormat().hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(runs[2].charFormat().fontPointSize(), 13);
    // Compares by value: the first and last run must look the same although their model formats
    // are separate objects.
    EXPECT_EQ(runs[3].charFormat(), runs[0].charFormat());
    EXPECT_EQ(fragmentsOf(document.lastBlock()).front().charFormat(), runs[1].charFormat());
}

// Line breaks, tabs, tables and empty paragraphs come out of the document as the model's own
// plain text has them, so character positions agree on both sides.
TEST(RichTextDocument, PlainTextAgreesWithTheModel) {
    // Packs the special cases into one text: a line break, a tab, an empty paragraph from the
    // doubled \par, a table row of two cells, and a character given by its number with ? as its
    // fallback.
    const text::Document model = text::readRtf(
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue255;})"
        R"({\b Bold}\line {\cf1 blue}\tab x\par\par)"
        R"(\trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell\row \u8364? end\par})");
    QTextDocument document;
    showRichText(document, model);
    EXPECT_EQ(document.toPlainText(), QString::fromStdString(text::plainText(model)));
    // Qt's plain text has a newline for a line break as well as for a new block, so only this
    // count shows that \line stayed inside its paragraph.
    EXPECT_EQ(document.blockCount(), static_cast<int>(model.paragraphs.size()));
}

TEST(RichTextDocument, ShowingAModelReplacesWhatWasThere) {
    QTextDocument document;
    document.setPlainText("old text\nover two lines");
    showRichText(document, twoParagraphs());
    EXPECT_EQ(document.toPlainText(), "Hello world\nnote");

    showRichText(document, text::Document{});
    EXPECT_TRUE(document.isEmpty());
    // A QTextDocument keeps one block even when empty, so one is the least possible count.
    EXPECT_EQ(document.blockCount(), 1);
}

}  // namespace
}  // namespace kestrelle::platform::qt

namespace kestrelle::platform::qt {
namespace {

// Words of a letter, about `length` characters of them.
std::string words(std::size_t length) {
    // Adds whole phrases of 45 characters, so the result can run over by up to 44: a length of 300
    // gives 7 phrases, 315 characters.
    std::string text;
    while (text.size() < length) text += "Kestrelle protects the letter and its lines, ";
    return text;
}

// The rich view gives up a document by its estimated height, before Qt lays it out: an estimate
// far below the real height would let through a document that Qt never finishes laying out.
TEST(RichTextDocument, TheEstimatedHeightIsNearTheLaidOutOne) {
    text::CharacterFormat large;
    large.pointSize = 20;
    // 2000 lines held in a single paragraph, so an estimate that counted paragraphs alone would
    // come out far too low.
    const std::string lineBreaks = [] {
        std::string text;
        for (int i = 0; i < 2000; ++i)
            text += std::string("line") + std::string(text::kLineSeparatorUtf8);
        return text;
    }();
    const struct {
        const char* shape;
        text::Document model;
    } rows[] = {
        {"short paragraphs", {std::vector<text::Paragraph>(3000, {{}, {run("line", {})}})}},
        {"one paragraph of line breaks", {{{{}, {run(lineBreaks, {})}}}}},
        {"one long wrapped paragraph", {{{{}, {run(words(60000), {})}}}}},
        {"words in a large font",
         {std::vector<text::Paragraph>(500, {{}, {run(words(300), large)}})}},
    };
    for (const auto& row : rows) {
        QTextDocument document;
        // Without a width Qt would not wrap at the estimate's line width, and the two heights
        // could not be compared.
        document.setTextWidth(kLineWidth);
        RichTextHeight height(kLineWidth);
        showRichText(document, row.model);
        // The estimate is summed from the model alone and never sees the document.
        for (const text::Paragraph& paragraph : row.model.paragraphs) height.add(paragraph);
        const double estimated = height.pixels();
        // Asking for the size makes Qt finish the whole layout, so this is the full height.
        const double laidOut = document.documentLayout()->documentSize().height();
        // The real height depends on the fonts at hand, hence a band: for 40000 pixels laid out,
        // the estimate must lie between 30000 and 60000.
        EXPECT_GT(estimated, 0.75 * laidOut) << row.shape << ": laid out " << laidOut;
        EXPECT_LT(estimated, 1.5 * laidOut) << row.shape << ": laid out " << laidOut;
    }
}

}  // namespace
}  // namespace kestrelle::platform::qt
