// SPDX-License-Identifier: MIT
#include "platform/qt/plain_text_find.h"

namespace kestrelle::platform::qt {

namespace {

QStringView viewOf(std::u16string_view line) {
    return {line.data(), static_cast<qsizetype>(line.size())};
}

}  // namespace

// Qt takes an expression's case from the expression's options, not from the search's.
PlainTextFind::PlainTextFind(const QString& text, const FindOptions& options)
    : text_(text),
      options_(options),
      caseSensitivity_(options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) {
    if (options.regularExpression) {
        expression_ =
            QRegularExpression(text, options.matchCase ? QRegularExpression::NoPatternOption
                                                       : QRegularExpression::CaseInsensitiveOption);
    }
}

bool PlainTextFind::wholeWordAt(QStringView line, long column, long length) const {
    if (!options_.wholeWords) return true;
    const long end = column + length;
    return (column == 0 || !line.at(column - 1).isLetterOrNumber()) &&
           (end >= line.size() || !line.at(end).isLetterOrNumber());
}

void PlainTextFind::eachInLine(QStringView line, long column,
                               const std::function<bool(long, long)>& found) const {
    if (!options_.regularExpression) {
        const auto length = static_cast<long>(text_.size());
        for (qsizetype at = line.indexOf(text_, column, caseSensitivity_); at >= 0;) {
            if (!wholeWordAt(line, at, length)) {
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

std::optional<PlainMatch> PlainTextFind::forward(const text_buffer::TextBuffer& buffer,
                                                 text_buffer::TextPosition from) const {
    for (long line = from.line; line < buffer.lineCount(); ++line) {
        std::optional<PlainMatch> first;
        eachInLine(viewOf(buffer.line(line)), line == from.line ? from.column : 0,
                   [&](long column, long length) {
                       first = PlainMatch{{line, column}, length};
                       return false;
                   });
        if (first) return first;
    }
    return std::nullopt;
}

std::optional<PlainMatch> PlainTextFind::backward(const text_buffer::TextBuffer& buffer,
                                                  text_buffer::TextPosition before) const {
    for (long line = before.line; line >= 0; --line) {
        const QStringView text = viewOf(buffer.line(line));
        // Before the line's start is the line break before it, where no match starts.
        const long last = line == before.line ? before.column - 1 : text.size();
        if (last < 0) continue;
        std::optional<PlainMatch> found;
        if (!options_.regularExpression) {
            const auto length = static_cast<long>(text_.size());
            for (qsizetype at = text.lastIndexOf(text_, last, caseSensitivity_); at >= 0;
                 at = at > 0 ? text.lastIndexOf(text_, at - 1, caseSensitivity_) : -1) {
                if (wholeWordAt(text, at, length)) {
                    found = PlainMatch{{line, at}, length};
                    break;
                }
            }
        } else {
            eachInLine(text, 0, [&](long column, long length) {
                if (column > last) return false;
                found = PlainMatch{{line, column}, length};
                return true;
            });
        }
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace kestrelle::platform::qt
