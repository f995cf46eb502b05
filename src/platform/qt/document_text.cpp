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

QByteArray crLfUtf8(const QString& plain) {
    const QByteArray utf8 = plain.toUtf8();
    const auto lineBreaks = std::count(utf8.begin(), utf8.end(), '\n');
    QByteArray saved;
    saved.reserve(utf8.size() + lineBreaks);
    for (const char byte : utf8) {
        if (byte == '\n') {
            saved.append('\r');
        }
        saved.append(byte);
    }
    return saved;
}

long codePointCount(const QString& text) {
    return static_cast<long>(
        std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); }));
}

}  // namespace kestrelle::platform::qt
