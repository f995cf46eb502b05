// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <cstddef>
#include <string>

#include "services/secret_text.h"

namespace kestrelle::platform::qt {

// The document's text with every paragraph and line break as one '\n'. Unlike
// QTextDocument::toPlainText(), no-break spaces stay what they are.
QString plainText(const QTextDocument& document);

// Qt's text with the paragraph and line separators of a selection as '\n'.
QString withNewLines(QString text);

// Qt's raw text (a document's, or a selection's) as UTF-8 with each paragraph and line break
// as one '\n', and room reserved for `spare` more bytes after it.
services::SecretText linesAsUtf8(QStringView raw, std::size_t spare);

// Characters as the seam counts them: Unicode code points, not UTF-16 units.
long codePointCount(const QString& text);

}  // namespace kestrelle::platform::qt
