// SPDX-License-Identifier: MIT
#include "platform/qt/plain_text_layout.h"

#include <QFontMetricsF>
#include <QTextOption>
#include <algorithm>

#include "text/text_form.h"

namespace kestrelle::platform::qt {

namespace {

using text_buffer::TextPosition;

// Qt's text edits put a tab stop every 80 pixels.
constexpr qreal kTabStop = 80;
// Wide enough for any piece unwrapped; QTextLayout's fixed-point widths end near 2^25.
constexpr qreal kUnwrappedWidth = 1 << 24;
// The rows laid out that are kept: more than any screen shows.
constexpr std::size_t kKeptLines = 4096;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

}  // namespace

void PlainTextLayout::setBuffer(const text_buffer::TextBuffer& buffer) {
    // The buffer is pointed to, not copied, so it must stay alive while lines are asked for here.
    buffer_ = &buffer;
    forget();
}

void PlainTextLayout::setFont(const QFont& font) {
    font_ = font;
    // All rows get this one height, whatever other fonts their characters fall back on, and it is
    // never below one pixel.
    rowHeight_ = std::max<qreal>(1, QFontMetricsF(font).lineSpacing());
    forget();
}

void PlainTextLayout::setWrapWidth(std::optional<qreal> width) {
    // No width means no wrapping. The width is raised to 1 before it is compared, so that 0 asked
    // for twice does not throw the laid-out lines away the second time.
    if (width) width = std::max<qreal>(*width, 1);
    if (width == wrapWidth_) return;
    wrapWidth_ = width;
    forget();
}

void PlainTextLayout::setKeptBytesShown(bool shown) {
    keptBytesShown_ = shown;
    forget();
}

void PlainTextLayout::setPreedit(TextPosition at, const QString& text) {
    // The composed text is built into its line's layout. The line that held the old one must go
    // before the position is overwritten, or it would go on showing it; the new line goes below.
    if (!preedit_.isEmpty()) lines_.erase(preeditAt_.line);
    preeditAt_ = at;
    preedit_ = text;
    lines_.erase(at.line);
}

void PlainTextLayout::forget() {
    lines_.clear();
    widest_ = 0;
}

// A change that keeps the number of lines leaves the others where they were; any other moves
// every line after it.
void PlainTextLayout::forget(const text_buffer::LineChange& change) {
    if (change.removed == change.inserted) {
        for (long line = change.first; line < change.first + change.removed; ++line) {
            lines_.erase(line);
        }
        return;
    }
    std::erase_if(lines_, [&change](const auto& entry) { return entry.first >= change.first; });
}

QString PlainTextLayout::shownText(std::u16string_view units) const {
    QString text(reinterpret_cast<const QChar*>(units.data()),
                 static_cast<qsizetype>(units.size()));
    if (keptBytesShown_) {
        // One unit takes the place of one unit, so columns in the shown text are still columns in
        // the buffer.
        for (QChar& c : text) {
            if (text::isKeptByte(c.unicode())) {
                c = QChar(static_cast<char16_t>(text::shownKeptByte(c.unicode())));
            }
        }
    }
    return text;
}

PlainTextLayout::LineLayout& PlainTextLayout::lineLayout(long line) {
    line = std::clamp(line, 0L, buffer_->lineCount() - 1);  // never cached under another line
    const auto found = lines_.find(line);
    if (found != lines_.end()) return found->second;
    // When full, the whole store is emptied, and with it every layout handed out before. A
    // reference from lineLayout() or piece() must not be held across a call for another line;
    // calls for the same line find it kept.
    if (lines_.size() >= kKeptLines) lines_.clear();
    LineLayout& layout = lines_[line];
    const std::u16string_view text = buffer_->line(line);
    const auto length = static_cast<long>(text.size());
    layout.starts.push_back(0);
    // Only the cuts are made here; a piece is laid out when first asked for. If kPieceUnits were
    // 1000, a line of 2500 units would get the starts 0, 1000, 2000 and, from the push below,
    // 2500.
    while (layout.starts.back() + kPieceUnits < length) {
        long end = layout.starts.back() + kPieceUnits;
        if (isHighSurrogate(text[static_cast<std::size_t>(end - 1)])) ++end;  // a pair stays whole
        layout.starts.push_back(end);
    }
    // The line's length closes the list, so piece p runs from starts[p] to starts[p + 1]. An empty
    // line gets 0 and 0: one empty piece, so that each line has a piece to ask for.
    layout.starts.push_back(length);
    layout.pieces.resize(layout.starts.size() - 1);
    layout.lefts.push_back(0);
    return layout;
}

int PlainTextLayout::pieceCount(long line) {
    return static_cast<int>(lineLayout(line).pieces.size());
}

long PlainTextLayout::pieceStart(long line, int piece) {
    return lineLayout(line).starts[static_cast<std::size_t>(piece)];
}

QTextLayout& PlainTextLayout::piece(long line, int piece) {
    LineLayout& layout = lineLayout(line);
    auto& made = layout.pieces[static_cast<std::size_t>(piece)];
    if (made) return *made;
    const long start = layout.starts[static_cast<std::size_t>(piece)];
    const long end = layout.starts[static_cast<std::size_t>(piece) + 1];
    const std::u16string_view units = buffer_->line(line).substr(
        static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    made = std::make_unique<QTextLayout>(shownText(units), font_);
    QTextOption option;
    option.setWrapMode(wrapWidth_ ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    made->setTextOption(option);
    made->setCacheEnabled(true);
    if (!preedit_.isEmpty() && preeditAt_.line == line && preeditAt_.column >= start &&
        preeditAt_.column <= end) {
        // The layout counts from the piece's start, not the line's. Composed text takes up room in
        // the row but is not counted in its columns.
        made->setPreeditArea(static_cast<int>(preeditAt_.column - start), preedit_);
    }
    made->beginLayout();
    // Even an empty piece gets one row from Qt, on which the uses of lineAt(0) rely.
    for (int row = 0;; ++row) {
        QTextLine text = made->createLine();
        if (!text.isValid()) break;
        text.setLineWidth(wrapWidth_.value_or(kUnwrappedWidth));
        text.setPosition(QPointF(0, row * rowHeight_));
    }
    made->endLayout();
    // This must come after the piece is stored and laid out: pieceLeft() may lay out the pieces
    // before this one, and asks for none after it, so the two methods do not call each other
    // without end.
    if (!wrapWidth_)
        widest_ = std::max(widest_, pieceLeft(line, piece) + made->lineAt(0).naturalTextWidth());
    return *made;
}

qreal PlainTextLayout::pieceLeft(long line, int piece) {
    LineLayout& layout = lineLayout(line);
    // Left edges are running sums, worked out only as far as asked: widths of 300 and 250 give 0,
    // 300 and 550. A piece far along a line thus needs all those before it laid out. This holds
    // for unwrapped text, where a piece is a single row.
    while (static_cast<int>(layout.lefts.size()) <= piece) {
        const int before = static_cast<int>(layout.lefts.size()) - 1;
        const qreal width = this->piece(line, before).lineAt(0).naturalTextWidth();
        layout.lefts.push_back(layout.lefts.back() + width);
    }
    return layout.lefts[static_cast<std::size_t>(piece)];
}

std::optional<PlainTextLayout::Row> PlainTextLayout::next(Row row) {
    // Wrapped, each piece starts a row of its own, so the step goes to the next row, then piece,
    // then line. Unwrapped, a line's pieces stand side by side in one row, which is always piece
    // 0, row 0.
    if (wrapWidth_) {
        if (row.row + 1 < piece(row.line, row.piece).lineCount())
            return Row{row.line, row.piece, row.row + 1};
        if (row.piece + 1 < pieceCount(row.line)) return Row{row.line, row.piece + 1, 0};
    }
    if (row.line + 1 < buffer_->lineCount()) return Row{row.line + 1, 0, 0};
    return std::nullopt;
}

std::optional<PlainTextLayout::Row> PlainTextLayout::previous(Row row) {
    if (wrapWidth_) {
        if (row.row > 0) return Row{row.line, row.piece, row.row - 1};
        if (row.piece > 0) {
            // The piece before has to be laid out to know which of its rows is the last.
            return Row{row.line, row.piece - 1, piece(row.line, row.piece - 1).lineCount() - 1};
        }
    }
    if (row.line > 0) return lastRow(row.line - 1);
    return std::nullopt;
}

PlainTextLayout::Row PlainTextLayout::lastRow(long line) {
    if (!wrapWidth_) return {line, 0, 0};
    const int last = pieceCount(line) - 1;
    return {line, last, piece(line, last).lineCount() - 1};
}

int PlainTextLayout::pieceHolding(LineLayout& layout, long column) const {
    // The closing length is left out of the search, so that a column at the line's end falls in
    // the last piece. A column on a cut belongs to the later piece: with starts 0, 1000, 2000 and
    // 2500, column 1000 is in piece 1 and 2500 in piece 2.
    const auto after = std::upper_bound(layout.starts.begin(), layout.starts.end() - 1, column);
    return std::max(0, static_cast<int>(after - layout.starts.begin()) - 1);
}

PlainTextLayout::Row PlainTextLayout::rowOf(TextPosition position) {
    if (!wrapWidth_) return {position.line, 0, 0};
    LineLayout& layout = lineLayout(position.line);
    const int holding = pieceHolding(layout, position.column);
    const long start = layout.starts[static_cast<std::size_t>(holding)];
    const QTextLine text = piece(position.line, holding)
                               .lineForTextPosition(static_cast<int>(position.column - start));
    return {position.line, holding, text.isValid() ? text.lineNumber() : 0};
}

qreal PlainTextLayout::xOf(TextPosition position) {
    LineLayout& layout = lineLayout(position.line);
    const int holding = pieceHolding(layout, position.column);
    const long start = layout.starts[static_cast<std::size_t>(holding)];
    QTextLayout& text = piece(position.line, holding);
    const int column = static_cast<int>(position.column - start);
    QTextLine row = text.lineForTextPosition(column);
    // A column past the piece's text has no row of its own and is placed on the last one.
    if (!row.isValid()) row = text.lineAt(text.lineCount() - 1);
    const qreal x = row.cursorToX(column);
    return wrapWidth_ ? x : pieceLeft(position.line, holding) + x;
}

TextPosition PlainTextLayout::positionAt(Row row, qreal x) {
    if (wrapWidth_) {
        const QTextLine text = piece(row.line, row.piece).lineAt(row.row);
        return {row.line, pieceStart(row.line, row.piece) + text.xToCursor(x)};
    }
    const int pieces = pieceCount(row.line);
    // Stops at the first piece that begins right of x, so nothing beyond the one holding x is laid
    // out. With left edges 0, 300 and 550, an x of 420 falls in piece 1, at 120 from its edge. An
    // x left of the line stays in piece 0.
    int holding = 0;
    while (holding + 1 < pieces && pieceLeft(row.line, holding + 1) <= x) ++holding;
    const QTextLine text = piece(row.line, holding).lineAt(0);
    return {row.line,
            pieceStart(row.line, holding) + text.xToCursor(x - pieceLeft(row.line, holding))};
}

long PlainTextLayout::rowStart(Row row) {
    if (!wrapWidth_) return 0;
    return pieceStart(row.line, row.piece) + piece(row.line, row.piece).lineAt(row.row).textStart();
}

// A row that wraps ends before its last character (the space it broke at, or, where a long word
// or a piece broke, the character the next row starts after): its end would be the next row's
// start, where the caret is shown.
long PlainTextLayout::rowEnd(Row row) {
    if (!wrapWidth_) return static_cast<long>(buffer_->line(row.line).size());
    const QTextLine text = piece(row.line, row.piece).lineAt(row.row);
    long end = pieceStart(row.line, row.piece) + text.textStart() + text.textLength();
    // The line's last row keeps its true end, and a row without text is not moved back before its
    // own start.
    if (row != lastRow(row.line) && end > rowStart(row)) {
        const std::u16string_view line = buffer_->line(row.line);
        const auto at = static_cast<std::size_t>(end);
        // The caret must not land inside a surrogate pair. A row that ends at 50 gives 49, or 48
        // when units 48 and 49 are one pair.
        const bool pair = at >= 2 && at <= line.size() && QChar::isLowSurrogate(line[at - 1]) &&
                          QChar::isHighSurrogate(line[at - 2]);
        end -= pair ? 2 : 1;
    }
    return end;
}

}  // namespace kestrelle::platform::qt
