// SPDX-License-Identifier: MIT
#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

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

// The height in pixels that Qt's layout of paragraphs will take, estimated from their fonts
// without laying anything out: each paragraph's line breaks and lines wrapped at `lineWidth`
// pixels, at its tallest font's line spacing.
class RichTextHeight {
public:
    explicit RichTextHeight(int lineWidth) : lineWidth_(std::max(1, lineWidth)) {}
    void add(const text::Paragraph& paragraph);
    double pixels() const { return pixels_; }

private:
    // What a line of a font takes: its height, and the width of an average character.
    struct Measures {
        double lineSpacing;
        double characterWidth;
    };
    using Font = std::tuple<std::string, double, bool, bool>;  // face, size, bold, italic
    const Measures& measuresOf(const text::CharacterFormat& format);

    int lineWidth_;
    double pixels_ = 0;
    std::map<Font, Measures> measures_;
};

// The width in pixels at which `view` will lay its text out once shown `shownWidth` wide, its
// frame included. Asked before it is shown: a hidden view's own size is no guide (a stacked
// widget sizes only the page it shows, and a viewport takes its size when shown). No wrap counts
// as a width no line reaches.
int richLayoutWidth(const QTextEdit& view, int shownWidth);

QTextCharFormat toCharFormat(const text::CharacterFormat& format);
QTextBlockFormat toBlockFormat(const text::ParagraphFormat& format);

}  // namespace kestrelle::platform::qt
