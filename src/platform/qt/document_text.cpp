// SPDX-License-Identifier: MIT
#include "platform/qt/document_text.h"

#include <algorithm>

namespace kestrelle::platform::qt {

namespace {

// Qt's raw text marks where a frame (a table, say) begins and ends.
constexpr char16_t kBeginningOfFrame = 0xfdd0;
constexpr char16_t kEndOfFrame = 0xfdd1;

// What Qt keeps between blocks and around frames, and a line break inside a paragraph.
bool breaksLine(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator ||
           c == QChar(kBeginningOfFrame) || c == QChar(kEndOfFrame);
}

}  // namespace

QString plainText(const QTextDocument& document) {
    return withNewLines(document.toRawText());
}

QString withNewLines(QString text) {
    std::replace_if(text.begin(), text.end(), breaksLine, QChar(u'\n'));
    return text;
}

// Qt's own conversion makes a QByteArray to be copied again, after a pass of its own to
// replace the separators: one pass here takes a third of their time, and a document of
// 100 MiB is converted at each save and recovery copy.
services::SecretText linesAsUtf8(QStringView raw, std::size_t spare) {
    // The text is converted a slice at a time, so that only a slice's worst case (three bytes a
    // unit) is ever reserved beyond what the text needs.
    constexpr qsizetype kSliceUnits = qsizetype{1} << 16;
    constexpr std::size_t kMostBytesPerUnit = 3;
    services::SecretText utf8;
    utf8.reserve(static_cast<std::size_t>(raw.size()) + spare);
    for (qsizetype at = 0; at < raw.size();) {
        qsizetype units = std::min(kSliceUnits, raw.size() - at);
        if (at + units < raw.size() && raw[at + units - 1].isHighSurrogate()) {
            ++units;  // a pair stays whole
        }
        const std::size_t done = utf8.size();
        utf8.resize(done + kMostBytesPerUnit * static_cast<std::size_t>(units));
        char* to = utf8.data() + done;
        const char16_t* from = raw.utf16() + at;
        const char16_t* const end = from + units;
        while (from < end) {
            const char16_t unit = *from++;
            if (unit < 0x80) {
                *to++ = static_cast<char>(unit);
            } else if (breaksLine(QChar(unit))) {
                *to++ = '\n';
            } else if (unit < 0x800) {
                *to++ = static_cast<char>(0xC0 | (unit >> 6));
                *to++ = static_cast<char>(0x80 | (unit & 0x3F));
            } else if (QChar::isHighSurrogate(unit) && from < end && QChar::isLowSurrogate(*from)) {
                const char32_t code = QChar::surrogateToUcs4(unit, *from++);
                *to++ = static_cast<char>(0xF0 | (code >> 18));
                *to++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                *to++ = static_cast<char>(0x80 | (code & 0x3F));
            } else {
                // A lone surrogate goes as Qt's own conversion takes it: a replacement character.
                const char16_t code = QChar::isSurrogate(unit) ? char16_t{0xFFFD} : unit;
                *to++ = static_cast<char>(0xE0 | (code >> 12));
                *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                *to++ = static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        utf8.resize(static_cast<std::size_t>(to - utf8.data()));
        at += units;
    }
    return utf8;
}

long codePointCount(const QString& text) {
    return static_cast<long>(
        std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); }));
}

}  // namespace kestrelle::platform::qt
