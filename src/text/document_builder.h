// SPDX-License-Identifier: MIT
#pragma once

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

    void appendText(std::string_view utf8, const SharedCharacterFormat& format);
    // A table cell ends in a tab; the tab after a row's last cell is dropped when the row ends.
    void endCell(const SharedCharacterFormat& format);
    void endRow(const ParagraphFormat& format);
    void endParagraph(const ParagraphFormat& format);
    bool paragraphEmpty() const { return current_.runs.empty(); }
    // Hands over the last paragraph, unless it has no text: a final \par ends the last paragraph
    // rather than starting one.
    void finish(const ParagraphFormat& format);

private:
    const ParagraphSink& sink_;
    Paragraph current_;
    bool endsWithCellTab_ = false;
};

}  // namespace kestrelle::text
