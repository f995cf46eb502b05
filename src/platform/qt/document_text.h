// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>

namespace kestrelle::platform::qt {

// The document's text with every paragraph and line break as one '\n'. Unlike
// QTextDocument::toPlainText(), no-break spaces stay what they are.
QString plainText(const QTextDocument& document);

// Qt's text with the paragraph and line separators of a selection as '\n'.
QString withNewLines(QString text);

// How the document is saved: UTF-8 without a byte order mark, every line break as CR LF.
QByteArray crLfUtf8(const QString& plain);

// Characters as the seam counts them: Unicode code points, not UTF-16 units.
long codePointCount(const QString& text);

}  // namespace kestrelle::platform::qt
