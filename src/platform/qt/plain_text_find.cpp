// SPDX-License-Identifier: MIT
#include "platform/qt/plain_text_find.h"

namespace kestrelle::platform::qt {

namespace {

// A view onto the same units, not a copy: it is good only as long as the line behind it.
QStringView viewOf(std::u16string_view line) {
    return {line.data(), static_cast<qsizetype>(line.size())};
}

}  // namespace

// Qt takes an expression's case from the expression's options, not from the search's.
PlainTextFind::PlainTextFind(const QString& text, const FindOptions& options)
    : text_(text),
      options_(options),
      caseSensitivity_(options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) {
    // For a plain text the expression stays empty and is not used; the searches below choose their
    // way by the same option.
    if (options.regularExpression) {
        expression_ =
            QRegularExpression(text, options.matchCase ? QRegularExpression::NoPatternOption
                                                       : QRegularExpression::CaseInsensitiveOption);
    }
}

bool PlainTextFind::wholeWordAt(QStringView line, long column, long length) const {
    if (!options_.wholeWords) return true;
    const long end = column + length;
    // The line's two ends count as word edges, and so does an underscore: "foo" is a whole word in
    // "foo_bar" but not in "foo2".
    return (column == 0 || !line.at(column - 1).isLetterOrNumber()) &&
           (end >= line.size() || !line.at(end).isLetterOrNumber());
}

void PlainTextFind::eachInLine(QStringView line, long column,
                               const std::function<bool(long, long)>& found) const {
    if (!options_.regularExpression) {
        const auto length = static_cast<long>(text_.size());
        for (qsizetype at = line.indexOf(text_, column, caseSensitivity_); at >= 0;) {
            if (!wholeWordAt(line, at, length)) {
                // A refused place is left by one unit only, as a whole word may overlap it: "a a"
                // in "ba a a" is refused at 1, after the b, and found at 3. Going on from the
                // refused match's end, at 4, would miss it.
                at = line.indexOf(text_, at + 1, caseSensitivity_);
                continue;
            }
            if (!found(at, length)) return;
            at = line.indexOf(text_, at + length, caseSensitivity_);
        }
        return;
    }
    // An empty match ("^", "a*") would select nothing and be found again at once: it is
    // stepped over.
    for (auto matches = expression_.globalMatch(line, column); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        const long start = match.capturedStart();
        const long length = match.capturedLength();
        if (length == 0 || !wholeWordAt(line, start, length)) continue;
        if (!found(start, length)) return;
    }
}

std::optional<PlainMatch> PlainTextFind::firstInLine(std::u16string_view text, long line,
                                                     long column) const {
    std::optional<PlainMatch> first;
    eachInLine(viewOf(text), column, [&](long at, long length) {
        first = PlainMatch{{line, at}, length};
        // The first match is enough, and false ends the walk through the line.
        return false;
    });
    return first;
}

std::optional<PlainMatch> PlainTextFind::lastInLine(std::u16string_view line, long number,
                                                    long last) const {
    const QStringView text = viewOf(line);
    std::optional<PlainMatch> found;
    if (!options_.regularExpression) {
        const auto length = static_cast<long>(text_.size());
        // The step from 0 ends the loop by hand: to Qt a start of -1 means the last character, and
        // the search would begin again from the line's end.
        for (qsizetype at = text.lastIndexOf(text_, last, caseSensitivity_); at >= 0;
             at = at > 0 ? text.lastIndexOf(text_, at - 1, caseSensitivity_) : -1) {
            if (wholeWordAt(text, at, length)) return PlainMatch{{number, at}, length};
        }
        return std::nullopt;
    }
    // An expression is matched only forward, so the line is read from its start and the latest
    // match not past the limit is kept. Matches therefore follow one another from the left: in
    // "aaaaa" with a limit of 3, the expression "aa" gives 2, where the plain text "aa" gives 3.
    eachInLine(text, 0, [&](long column, long length) {
        if (column > last) return false;
        found = PlainMatch{{number, column}, length};
        return true;
    });
    return found;
}

}  // namespace kestrelle::platform::qt
