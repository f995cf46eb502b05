// SPDX-License-Identifier: MIT
#include "platform/qt/document_text_edit.h"

#include "platform/qt/dropped_file.h"

#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QTextCursor>

namespace kestrelle::platform::qt {

namespace {

const QString kPlainTextFontName = QStringLiteral("Courier New");
constexpr double kPlainTextFontPoints = 10;
constexpr double kMetresPerInch = 0.0254;

// Redo's key on the other desktops; Qt gives it only Ctrl+Shift+Z here.
const QKeySequence kAlternateRedo(Qt::CTRL | Qt::Key_Y);

QTextCharFormat plainTextFormat() {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{kPlainTextFontName});
    format.setFontPointSize(kPlainTextFontPoints);
    return format;
}

}  // namespace

DocumentTextEdit::DocumentTextEdit(QWidget* parent) : QTextEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QTextEdit::cursorPositionChanged, this, &DocumentTextEdit::noteSelection);
    connect(this, &QTextEdit::selectionChanged, this, &DocumentTextEdit::noteSelection);
    connect(this, &QTextEdit::textChanged, this, &DocumentTextEdit::noteContentChange);
}

void DocumentTextEdit::changeAsProgram(const std::function<void()>& change) {
    ++programChanges_;
    try {
        change();
    } catch (...) {
        --programChanges_;
        throw;
    }
    --programChanges_;
}

// The format goes into the emptied paragraph, so that a click cannot lose it either, and into
// the same undo step as the erasing.
void DocumentTextEdit::keepingCaretFormat(const std::function<void()>& edit) {
    const bool hadText = !document()->isEmpty();
    const QTextCharFormat caretFormat = currentCharFormat();
    edit();
    if (!hadText || !document()->isEmpty()) {
        return;
    }
    changeAsProgram([this, &caretFormat] {
        QTextCursor cursor(document());
        cursor.joinPreviousEditBlock();
        cursor.setBlockCharFormat(caretFormat);
        cursor.endEditBlock();
    });
}

void DocumentTextEdit::wrapAt(int pixels) {
    wrapWidth_ = pixels;
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(wrapWidth_ * zoom_ / 100);
}

// The layout measures the text for a screen of a finer resolution: every font and the line's
// width grow alike, so the lines break where they did, and the document's fonts, which the
// printer lays out from, stay what they are.
void DocumentTextEdit::setZoom(int percent) {
    if (percent == zoom_) {
        return;
    }
    zoom_ = percent;
    applyZoom();
    relayout();
}

void DocumentTextEdit::keepZoom() {
    if (zoom_ != 100) {
        applyZoom();
        relayout();
    }
}

void DocumentTextEdit::applyZoom() {
    if (zoom_ == 100) {
        zoomedScreen_.reset();
    } else {
        auto screen = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMetre = qRound(logicalDpiY() * zoom_ / 100.0 / kMetresPerInch);
        screen->setDotsPerMeterX(dotsPerMetre);
        screen->setDotsPerMeterY(dotsPerMetre);
        zoomedScreen_ = std::move(screen);
    }
    document()->documentLayout()->setPaintDevice(zoomedScreen_.get());
}

void DocumentTextEdit::relayout() {
    if (wrapWidth_ > 0) {
        setLineWrapColumnOrWidth(wrapWidth_ * zoom_ / 100);  // lays the document out anew
    } else {
        changeAsProgram([this] { document()->markContentsDirty(0, document()->characterCount()); });
    }
    ensureCursorVisible();
}

// Qt tells of a moved selection twice (the caret and the selection); the control's users
// hear of each move once.
void DocumentTextEdit::noteSelection() {
    const QTextCursor cursor = textCursor();
    if (cursor.anchor() == lastAnchor_ && cursor.position() == lastPosition_) {
        return;
    }
    lastAnchor_ = cursor.anchor();
    lastPosition_ = cursor.position();
    emit selectionMoved();
}

void DocumentTextEdit::noteContentChange() {
    if (programChanges_ == 0) {
        emit editedByUser();
    }
}

bool DocumentTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void DocumentTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        QTextCursor cursor = textCursor();
        cursor.insertText(source->text(), plainTextFormat());
        setTextCursor(cursor);
    }
}

// A file from a file manager opens rather than entering as its path.
void DocumentTextEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) {
        QTextEdit::dragEnterEvent(event);
    } else {
        event->acceptProposedAction();
    }
}

void DocumentTextEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) {
        QTextEdit::dragMoveEvent(event);
    } else {
        event->acceptProposedAction();
    }
}

void DocumentTextEdit::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) {
        QTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(file);
}

void DocumentTextEdit::keyPressEvent(QKeyEvent* event) {
    if (event->keyCombination() == kAlternateRedo[0]) {
        redo();
        event->accept();
        return;
    }
    keepingCaretFormat([this, event] { QTextEdit::keyPressEvent(event); });
}

void DocumentTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    emit mouseReleased();
}

}  // namespace kestrelle::platform::qt
