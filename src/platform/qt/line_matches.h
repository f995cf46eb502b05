// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QStringView>
#include <algorithm>

#include "platform/qt/plain_text_find.h"
#include "platform/rich_text_box.h"

namespace kestrelle::platform::qt {

// A piece of the count ends at a line's end once it has taken this long, whatever its budget of
// characters: an expression that backtracks over every line may cost milliseconds a line, and
// the typing waits for the piece.
inline constexpr qint64 kLongestPieceMs = 8;

// The seam counts characters in code points, Qt's lines in UTF-16 units: the columns of a
// line's matches are counted on from the one before, so a line is read once.
class CodePointColumns {
public:
    explicit CodePointColumns(QStringView line) : line_(line) {}

    // The column (from 1) of the character at that unit, at or after the last one asked.
    long columnAt(long unit) {
        column_ += codePoints(unit_, unit);
        unit_ = unit;
        return column_ + 1;
    }
    long codePoints(long from, long to) const {
        return static_cast<long>(std::count_if(line_.begin() + from, line_.begin() + to,
                                               [](QChar c) { return !c.isLowSurrogate(); }));
    }

private:
    QStringView line_;
    long unit_ = 0;
    long column_ = 0;
};

// RichTextBox::findMatches over either view's lines: `lineText(i)` gives the text of line i
// (from 0) of `lineCount`, the plain view's buffer line or the rich view's block.
template <typename LineText>
MatchesInLines matchesInLines(const PlainTextFind& search, long lineCount, LineText lineText,
                              long firstLine, long characters, long limit) {
    MatchesInLines piece;
    QElapsedTimer taken;
    taken.start();
    long line = std::max(firstLine, 1L);
    for (long read = 0; line <= lineCount && read < characters &&
                        static_cast<long>(piece.matches.size()) < limit &&
                        (read == 0 || taken.elapsed() < kLongestPieceMs);
         ++line) {
        const auto text = lineText(line - 1);
        const QStringView view(text);
        CodePointColumns columns(view);
        search.eachInLine(view, 0, [&](long start, long length) {
            const long column = columns.columnAt(start);
            piece.matches.push_back({{line, column}, columns.codePoints(start, start + length)});
            return static_cast<long>(piece.matches.size()) < limit;
        });
        read += static_cast<long>(view.size()) + 1;
    }
    if (line <= lineCount) piece.nextLine = line;
    return piece;
}

}  // namespace kestrelle::platform::qt
