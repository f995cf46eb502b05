// SPDX-License-Identifier: MIT
#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

#include "platform/rich_text/document.h"

namespace kestrelle::platform::qt {

// Replaces what the document holds with the model's paragraphs and styled runs, in one edit.
// The model is used up as it goes, so that it and the document do not both hold all the text.
// The undo history is the caller's to keep or clear.
void showRichText(QTextDocument& document, rich_text::Document model);

QTextCharFormat toCharFormat(const rich_text::CharacterFormat& format);
QTextBlockFormat toBlockFormat(const rich_text::ParagraphFormat& format);

}  // namespace kestrelle::platform::qt
