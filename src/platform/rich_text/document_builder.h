// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/rich_text/document.h"

namespace kestrelle::platform::rich_text {

// Collects text into paragraphs and runs, joining text of the same format into one run.
class DocumentBuilder {
public:
    void appendText(std::string_view utf8, const CharacterFormat& format);
    // A table cell ends in a tab; the tab after a row's last cell is dropped when the row ends.
    void endCell(const CharacterFormat& format);
    void endRow(const ParagraphFormat& format);
    void endParagraph(const ParagraphFormat& format);
    bool paragraphEmpty() const { return current_.runs.empty(); }
    // The document so far; a last paragraph without text is left out, as a final \par ends the
    // last paragraph rather than starting one.
    Document finish(const ParagraphFormat& format);

private:
    Document document_;
    Paragraph current_;
    bool endsWithCellTab_ = false;
};

}  // namespace kestrelle::platform::rich_text
