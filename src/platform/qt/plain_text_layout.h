// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <compare>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "text_buffer/text_buffer.h"

namespace kestrelle::platform::qt {

// The rows of a plain text on the screen, laid out by QTextLayout only for the lines that are
// asked for and kept until their line changes. A line longer than a piece is laid out a piece
// at a time, so that a line of megabytes costs only its pieces on the screen: wrapped, the
// pieces follow each other down; unwrapped, side by side.
class PlainTextLayout {
public:
    // The units of a line that one layout holds at most.
    static constexpr long kPieceUnits = 4096;

    // A row on the screen: a line's piece's row (in a piece's layout, its QTextLine).
    struct Row {
        long line = 0;
        int piece = 0;
        int row = 0;
        auto operator<=>(const Row&) const = default;
    };

    explicit PlainTextLayout(const text_buffer::TextBuffer& buffer) : buffer_(&buffer) {}
    void setBuffer(const text_buffer::TextBuffer& buffer);

    void setFont(const QFont& font);
    const QFont& font() const { return font_; }
    // The width rows wrap at; none, unwrapped.
    void setWrapWidth(std::optional<qreal> width);
    bool wraps() const { return wrapWidth_.has_value(); }
    // Kept bytes (text::TextForm) are shown as the character that stands for them.
    void setKeptBytesShown(bool shown);
    // Text being composed by an input method, shown at that place and not yet in the text.
    void setPreedit(text_buffer::TextPosition at, const QString& text);

    void forget();
    void forget(const text_buffer::LineChange& change);

    qreal rowHeight() const { return rowHeight_; }
    int pieceCount(long line);
    long pieceStart(long line, int piece);
    // Laid out, its rows at y = 0, 1, 2 row heights.
    QTextLayout& piece(long line, int piece);
    // Unwrapped, where a piece starts in its line's row.
    qreal pieceLeft(long line, int piece);
    // The width of the widest row laid out so far.
    qreal widestRow() const { return widest_; }

    std::optional<Row> next(Row row);
    std::optional<Row> previous(Row row);
    Row lastRow(long line);
    Row rowOf(text_buffer::TextPosition position);
    // In the line's row (unwrapped) or the piece's row (wrapped).
    qreal xOf(text_buffer::TextPosition position);
    text_buffer::TextPosition positionAt(Row row, qreal x);
    // The columns a row begins and ends at.
    long rowStart(Row row);
    long rowEnd(Row row);

private:
    struct LineLayout {
        std::vector<long> starts;  // where each piece begins, and the line's length last
        std::vector<std::unique_ptr<QTextLayout>> pieces;
        std::vector<qreal> lefts;  // unwrapped: where the pieces laid out so far begin
    };
    LineLayout& lineLayout(long line);
    int pieceHolding(LineLayout& layout, long column) const;
    QString shownText(std::u16string_view units) const;

    const text_buffer::TextBuffer* buffer_;
    QFont font_;
    qreal rowHeight_ = 1;
    std::optional<qreal> wrapWidth_;
    bool keptBytesShown_ = false;
    text_buffer::TextPosition preeditAt_;
    QString preedit_;
    qreal widest_ = 0;
    std::unordered_map<long, LineLayout> lines_;
};

}  // namespace kestrelle::platform::qt
