// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/geometry.h"
#include "text/decoded_document.h"

namespace kestrelle::platform {

// The document control: a multi-line rich-text edit control. Its events (MouseUp, SelChange,
// Change) are the handlers of its ControlSpec. Texts are UTF-8; positions and lengths count
// characters (Unicode code points), one character between paragraphs, as Text() gives them.
class RichTextBox {
public:
    virtual ~RichTextBox() = default;

    // The whole content as plain text; paragraphs are separated by one "\n".
    virtual std::string Text() const = 0;
    // True when Text() holds nothing but space characters (code 32), the blank document. The
    // same as looking through Text(), without making the whole text at every keystroke.
    virtual bool isBlank() const { return Text().find_first_not_of(' ') == std::string::npos; }
    // Replaces the whole content with a document as it was read: rich text with its formatting,
    // or plain text in the control's own font, its lines broken at CR LF, LF and a lone CR. A rich
    // text that needs more memory than there is throws text::RtfReadError, and the control keeps
    // what it showed.
    virtual void showDocument(const text::DecodedDocument& document) = 0;
    // Replaces the whole content with what the bytes hold, read as a file's bytes are. ""
    // empties the control.
    void setTextRTF(const std::string& content) {
        showDocument(text::DecodedDocument::fromBytes(content));
    }

    virtual std::string SelText() const = 0;
    // Replaces the selection, or inserts at the caret; "" deletes the selection.
    virtual void setSelText(const std::string& text) = 0;
    virtual long SelLength() const = 0;
    // Font of the selection and of the text typed or inserted next.
    virtual void setSelFontName(const std::string& name) = 0;
    virtual void setSelFontSize(double points) = 0;

    // The whole content as the bytes of a plain-text file: UTF-8, each "\n" of Text() as CR LF.
    // Nothing is added after the last line, so a file of CR LF lines comes back byte for byte.
    virtual std::string plainTextFile() const = 0;

    virtual void Move(const TwipRect& place) = 0;
};

}  // namespace kestrelle::platform
