// SPDX-License-Identifier: MIT
#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "text/document.h"

namespace kestrelle::platform::qt {

// Replaces what the document holds with paragraphs of the model, added one by one as a reader
// hands them over, in one edit that ends when the writer goes. The undo history is the caller's
// to keep or clear.
class RichTextWriter {
public:
    // Lines wrap at `lineWidth` pixels.
    RichTextWriter(QTextDocument& document, int lineWidth);
    ~RichTextWriter();
    RichTextWriter(const RichTextWriter&) = delete;
    RichTextWriter& operator=(const RichTextWriter&) = delete;

    void add(const text::Paragraph& paragraph);
    // The height in pixels that the layout of what was added will take, estimated from the
    // fonts without laying anything out: each paragraph's line breaks and wrapped lines, at its
    // tallest font's line spacing.
    double estimatedHeight() const { return height_; }

private:
    class ConvertedFormats;

    std::unique_ptr<ConvertedFormats> formats_;
    QTextCursor cursor_;
    int lineWidth_;
    double height_ = 0;
    bool first_ = true;
};

QTextCharFormat toCharFormat(const text::CharacterFormat& format);
QTextBlockFormat toBlockFormat(const text::ParagraphFormat& format);

}  // namespace kestrelle::platform::qt
