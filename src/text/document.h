// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::text {

// A neutral model of a rich-text document: what the reader makes of RTF and the toolkit shows.

// A line break inside a paragraph, as in RTF's \line: Unicode's LINE SEPARATOR, so that a
// run's text never holds '\n' and a paragraph stays one paragraph.
inline constexpr char32_t kLineSeparator = U'\u2028';
inline constexpr std::string_view kLineSeparatorUtf8 = "\xE2\x80\xA8";
// A paragraph holds at most this many line breaks; the next one ends it instead, which shows the
// same: the text goes on on a new line. Qt 6.4 lays a paragraph out whole, and hangs on one of
// some 480,000 line breaks (400,000 take half a second); a few thousand lines are already pages
// of text, and keep each keystroke's layout short.
inline constexpr std::size_t kMostLineBreaksInParagraph = 4096;
inline constexpr double kDefaultPointSize = 12.0;

enum class Alignment { Left, Centre, Right, Justify };
enum class VerticalPosition { Baseline, Superscript, Subscript };

struct CharacterFormat {
    std::string fontFamily;  // empty: the viewer's own font
    double pointSize = kDefaultPointSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VerticalPosition position = VerticalPosition::Baseline;
    std::optional<std::uint32_t> colour;  // 0xRRGGBB; none: the viewer's text colour

    bool operator==(const CharacterFormat&) const = default;
};

struct ParagraphFormat {
    Alignment alignment = Alignment::Left;
    int leftIndentTwips = 0;
    int rightIndentTwips = 0;
    int firstLineIndentTwips = 0;  // relative to the left indent; negative hangs

    bool operator==(const ParagraphFormat&) const = default;
};

// A format shared by the runs that have it: a reader keeps one object for each distinct format,
// so that a format (with its font name) costs its memory once however many runs it has.
using SharedCharacterFormat = std::shared_ptr<const CharacterFormat>;

struct Run {
    std::string text;              // UTF-8; tabs as '\t', line breaks as kLineSeparator
    SharedCharacterFormat format;  // never null
};

struct Paragraph {
    ParagraphFormat format;
    // Neighbouring runs always differ in format; kMostLineBreaksInParagraph line breaks at most.
    std::vector<Run> runs;
};

struct Document {
    std::vector<Paragraph> paragraphs;
};

// The document as plain text: paragraphs joined by '\n', line breaks as '\n'.
std::string plainText(const Document& document);
// One paragraph's text so, after what `text` holds.
void appendPlainText(std::string& text, const Paragraph& paragraph);

}  // namespace kestrelle::text
