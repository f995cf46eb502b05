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
    explicit RichTextWriter(QTextDocument& document);
    ~RichTextWriter();
    RichTextWriter(const RichTextWriter&) = delete;
    RichTextWriter& operator=(const RichTextWriter&) = delete;

    void add(const text::Paragraph& paragraph);

private:
    class ConvertedFormats;

    std::unique_ptr<ConvertedFormats> formats_;
    QTextCursor cursor_;
    bool first_ = true;
};

QTextCharFormat toCharFormat(const text::CharacterFormat& format);
QTextBlockFormat toBlockFormat(const text::ParagraphFormat& format);

}  // namespace kestrelle::platform::qt
