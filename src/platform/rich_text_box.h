// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/geometry.h"

namespace kestrelle::platform {

// How SaveFile writes the document.
enum class RichTextFileFormat { RichText = 0, PlainText = 1 };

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
    // Replaces the whole content, formatting included. "" empties the control. A content that
    // begins with "{\rtf" is read as rich text; any other is text in any common encoding, shown
    // as plain text.
    virtual void setTextRTF(const std::string& content) = 0;

    virtual std::string SelText() const = 0;
    // Replaces the selection, or inserts at the caret; "" deletes the selection.
    virtual void setSelText(const std::string& text) = 0;
    virtual long SelLength() const = 0;
    // Font of the selection and of the text typed or inserted next.
    virtual void setSelFontName(const std::string& name) = 0;
    virtual void setSelFontSize(double points) = 0;

    // Writes the whole content as UTF-8 plain text, every line ending in CR LF, whole or not at
    // all. Throws PlatformError when it cannot.
    virtual void SaveFile(const std::string& path, RichTextFileFormat format) = 0;
    // The bytes that SaveFile writes as plain text, for a caller that writes them its own way.
    virtual std::string plainTextFile() const = 0;

    virtual void Move(const TwipRect& place) = 0;
};

}  // namespace kestrelle::platform
