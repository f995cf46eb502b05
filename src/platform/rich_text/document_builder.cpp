// SPDX-License-Identifier: MIT
#include "platform/rich_text/document_builder.h"

#include <utility>

namespace kestrelle::platform::rich_text {

// Gathers text into the current paragraph, whose last run grows while the format stays the same,
// and moves it into the document when a paragraph or row ends. The flag for a cell's tab holds
// only until more text or a paragraph's end, so a row's end drops that tab and no other. Empty
// text changes nothing, and finish gives the document away.
void DocumentBuilder::appendText(std::string_view utf8, const CharacterFormat& format) {
    if (utf8.empty()) return;
    endsWithCellTab_ = false;
    if (current_.runs.empty() || current_.runs.back().format != format) {
        current_.runs.push_back({std::string(utf8), format});
    } else {
        current_.runs.back().text.append(utf8);
    }
}

void DocumentBuilder::endCell(const CharacterFormat& format) {
    appendText("\t", format);
    // Set after appendText, which clears it.
    endsWithCellTab_ = true;
}

void DocumentBuilder::endRow(const ParagraphFormat& format) {
    if (endsWithCellTab_) {
        std::string& text = current_.runs.back().text;
        text.pop_back();
        // A tab in a format of its own leaves an empty run, which would make the paragraph count
        // as having text.
        if (text.empty()) current_.runs.pop_back();
    }
    endParagraph(format);
}

void DocumentBuilder::endParagraph(const ParagraphFormat& format) {
    current_.format = format;
    document_.paragraphs.push_back(std::move(current_));
    current_ = Paragraph{};
    endsWithCellTab_ = false;
}

Document DocumentBuilder::finish(const ParagraphFormat& format) {
    if (!current_.runs.empty()) endParagraph(format);
    return std::move(document_);
}

}  // namespace kestrelle::platform::rich_text
