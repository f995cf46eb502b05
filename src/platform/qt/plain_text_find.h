// SPDX-License-Identifier: MIT
#pragma once

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>

#include "platform/rich_text_box.h"
#include "text_buffer/text_buffer.h"

namespace kestrelle::platform::qt {

// A match in a plain text: it lies within one line.
struct PlainMatch {
    text_buffer::TextPosition from;
    long length = 0;  // in UTF-16 units
    text_buffer::TextPosition to() const { return {from.line, from.column + length}; }
};

// Looks for a text, or a regular expression, line by line through a buffer, as Qt's
// QTextDocument::find looks through its blocks: any case or the case given, whole words (no
// letter or digit just before or after), never an empty match.
class PlainTextFind {
public:
    PlainTextFind(const QString& text, const FindOptions& options);

    // The first match that starts at `from` or after it.
    std::optional<PlainMatch> forward(const text_buffer::TextBuffer& buffer,
                                      text_buffer::TextPosition from) const;
    // The last match that starts before `before`.
    std::optional<PlainMatch> backward(const text_buffer::TextBuffer& buffer,
                                       text_buffer::TextPosition before) const;
    // Every match of a line in turn, none overlapping, from `column` on; `found` returns false to
    // stop.
    void eachInLine(QStringView line, long column,
                    const std::function<bool(long column, long length)>& found) const;

private:
    bool wholeWordAt(QStringView line, long column, long length) const;

    QString text_;
    FindOptions options_;
    Qt::CaseSensitivity caseSensitivity_;
    QRegularExpression expression_;
};

}  // namespace kestrelle::platform::qt
