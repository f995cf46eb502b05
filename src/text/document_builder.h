// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

#include "text/document.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {

// Collects text into paragraphs and runs, joining text of the same format into one run, and
// hands each paragraph to the sink when it ends. Formats come interned: the same format is the
// same object.
class DocumentBuilder {
public:
    explicit DocumentBuilder(const ParagraphSink& sink) : sink_(sink) {}

    // `paragraph` is the format of the paragraph the text is in, for a paragraph that its line
    // breaks end: one beyond kMostLineBreaksInParagraph ends the paragraph instead.
    void appendText(std::string_view utf8, const SharedCharacterFormat& format,
                    const ParagraphFormat& paragraph);
    // A table cell ends in a tab; the tab after a row's last cell is dropped when the row ends.
    void endCell(const SharedCharacterFormat& format);
    void endRow(const ParagraphFormat& format);
    void endParagraph(const ParagraphFormat& format);
    bool paragraphEmpty() const { return current_.runs.empty(); }
    // Hands over the last paragraph, unless it has no text: a final \par ends the last paragraph
    // rather than starting one.
    void finish(const ParagraphFormat& format);

private:
    void appendRun(std::string_view utf8, const SharedCharacterFormat& format);

    const ParagraphSink& sink_;
    Paragraph current_;
    std::size_t lineBreaks_ = 0;  // in current_
    bool endsWithCellTab_ = false;
};

}  // namespace kestrelle::text
