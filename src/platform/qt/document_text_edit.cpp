#include "platform/qt/document_text_edit.h"

#include <QMimeData>

namespace kestrelle::platform::qt {

DocumentTextEdit::DocumentTextEdit(QWidget* parent) : QTextEdit(parent) {}

bool DocumentTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void DocumentTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        insertPlainText(source->text());
    }
}

}  // namespace kestrelle::platform::qt
