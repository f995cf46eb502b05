// SPDX-License-Identifier: MIT
#pragma once

#include <QRegularExpression>
#include <QString>
#include <concepts>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/rich_text_box.h"
#include "text_buffer/text_position.h"

namespace kestrelle::platform::qt {

// A match in a plain text: it lies within one line.
struct PlainMatch {
    text_buffer::TextPosition from;
    long length = 0;  // in UTF-16 units
    text_buffer::TextPosition to() const { return {from.line, from.column + length}; }
};

// The lines a search reads: a buffer's on the interface thread, a snapshot's on any thread.
template <typename T>
concept SearchedLines = requires(const T& lines, long index) {
    { lines.lineCount() } -> std::convertible_to<long>;
    { lines.line(index) } -> std::convertible_to<std::u16string_view>;
};

// Asked before each line with its number: false stops the search, which then finds nothing.
using SearchGoesOn = std::function<bool(long line)>;

// Looks for a text, or a regular expression, line by line through a buffer, as Qt's
// QTextDocument::find looks through its blocks: any case or the case given, whole words (no
// letter or digit just before or after), never an empty match.
class PlainTextFind {
public:
    PlainTextFind(const QString& text, const FindOptions& options);

    // The first match that starts at `from` or after it.
    template <SearchedLines Lines>
    std::optional<PlainMatch> forward(const Lines& lines, text_buffer::TextPosition from,
                                      const SearchGoesOn& goesOn = alwaysOn) const {
        for (long line = from.line; line < lines.lineCount() && goesOn(line); ++line) {
            if (auto match =
                    firstInLine(lines.line(line), line, line == from.line ? from.column : 0))
                return match;
        }
        return std::nullopt;
    }
    // The last match that starts before `before`.
    template <SearchedLines Lines>
    std::optional<PlainMatch> backward(const Lines& lines, text_buffer::TextPosition before,
                                       const SearchGoesOn& goesOn = alwaysOn) const {
        for (long line = before.line; line >= 0 && goesOn(line); --line) {
            // Before the line's start is the line break before it, where no match starts.
            const long last = line == before.line ? before.column - 1
                                                  : static_cast<long>(lines.line(line).size());
            if (last < 0) continue;
            if (auto match = lastInLine(lines.line(line), line, last)) return match;
        }
        return std::nullopt;
    }
    // Every match of a line in turn, none overlapping, from `column` on; `found` returns false to
    // stop.
    void eachInLine(QStringView line, long column,
                    const std::function<bool(long column, long length)>& found) const;

private:
    static bool alwaysOn(long /*line*/) { return true; }
    std::optional<PlainMatch> firstInLine(std::u16string_view text, long line, long column) const;
    // The last match in the line that starts at `last` or before it.
    std::optional<PlainMatch> lastInLine(std::u16string_view text, long line, long last) const;
    bool wholeWordAt(QStringView line, long column, long length) const;

    QString text_;
    FindOptions options_;
    Qt::CaseSensitivity caseSensitivity_;
    QRegularExpression expression_;
};

}  // namespace kestrelle::platform::qt
