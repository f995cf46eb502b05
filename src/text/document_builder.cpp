// SPDX-License-Identifier: MIT
#include "text/document_builder.h"

#include <utility>

namespace kestrelle::text {

// Cuts a stream of text into paragraphs, each a list of runs, and calls the sink as each one
// closes. Text, cell ends and breaks must come in document order, with finish last, or the final
// open paragraph is not handed over. Line separators stay in the text up to the bound; the next
// one is dropped and closes the paragraph instead.
void DocumentBuilder::appendText(std::string_view utf8, const SharedCharacterFormat& format,
                                 const ParagraphFormat& paragraph) {
    for (auto at = utf8.find(kLineSeparatorUtf8); at != std::string_view::npos;
         at = utf8.find(kLineSeparatorUtf8)) {
        if (lineBreaks_ < kMostLineBreaksInParagraph) {
            ++lineBreaks_;
            appendRun(utf8.substr(0, at + kLineSeparatorUtf8.size()), format);
        } else {
            appendRun(utf8.substr(0, at), format);
            endParagraph(paragraph);
        }
        utf8.remove_prefix(at + kLineSeparatorUtf8.size());
    }
    appendRun(utf8, format);
}

void DocumentBuilder::appendRun(std::string_view utf8, const SharedCharacterFormat& format) {
    if (utf8.empty()) return;
    // An empty piece has returned above and leaves the flag alone; real text after a cell clears
    // it.
    endsWithCellTab_ = false;
    if (current_.runs.empty() || current_.runs.back().format != format) {
        current_.runs.push_back({std::string(utf8), format});
    } else {
        current_.runs.back().text.append(utf8);
    }
}

void DocumentBuilder::endCell(const SharedCharacterFormat& format) {
    appendRun("\t", format);
    // Set after appendRun, which has just cleared it.
    endsWithCellTab_ = true;
}

void DocumentBuilder::endRow(const ParagraphFormat& format) {
    if (endsWithCellTab_) {
        // The flag guarantees that a last run exists and ends in the tab.
        std::string& text = current_.runs.back().text;
        text.pop_back();
        if (text.empty()) current_.runs.pop_back();
    }
    endParagraph(format);
}

void DocumentBuilder::endParagraph(const ParagraphFormat& format) {
    current_.format = format;
    sink_(current_);
    // The runs' room is kept for the next paragraph.
    current_.runs.clear();
    lineBreaks_ = 0;
    endsWithCellTab_ = false;
}

void DocumentBuilder::finish(const ParagraphFormat& format) {
    if (!current_.runs.empty()) endParagraph(format);
}

}  // namespace kestrelle::text
