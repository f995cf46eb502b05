// SPDX-License-Identifier: MIT
#include "platform/qt/document_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWheelEvent>

#include "platform/qt/document_control.h"
#include "platform/qt/dropped_file.h"
#include "platform/qt/secret_clipboard.h"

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

RichDocumentEdit::RichDocumentEdit(DocumentControl& control)
    : QTextEdit(&control), control_(&control) {
    setContextMenuPolicy(Qt::NoContextMenu);
}

void RichDocumentEdit::setWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    applyWrap();
}

void RichDocumentEdit::setPrinterLineWidth(int pixels) {
    printerWidth_ = pixels;
    applyWrap();
}

void RichDocumentEdit::applyWrap() {
    if (wrapMode_ == WrapMode::None) {
        setLineWrapMode(QTextEdit::NoWrap);
    } else if (wrapsAtPrinterWidth()) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(printerWidth_ * zoom_ / 100);
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

// Ctrl and the wheel zoom, as the desktop's other editors do: the control's users decide the
// size, through the same steps as the menu's. A touchpad's small turns add up to notches.
void RichDocumentEdit::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QTextEdit::wheelEvent(event);
        return;
    }
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    wheelAngle_ += event->angleDelta().y();
    const int notches = wheelAngle_ / kNotch;
    wheelAngle_ -= notches * kNotch;
    if (notches != 0) {
        control_->noteZoomWheel(notches);
    }
    event->accept();
}

// The layout measures the text for a screen of a finer resolution: every font grows, and the
// document's fonts, which the printer lays out from, stay what they are. The line grows alike,
// so its lines break where they did.
void RichDocumentEdit::setZoom(int percent) {
    if (percent == zoom_) {
        return;
    }
    zoom_ = percent;
    applyZoom();
    relayout();
}

void RichDocumentEdit::keepZoom() {
    if (zoom_ != 100) {
        applyZoom();
        relayout();
    }
}

void RichDocumentEdit::applyZoom() {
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

void RichDocumentEdit::relayout() {
    if (wrapsAtPrinterWidth()) {
        setLineWrapColumnOrWidth(printerWidth_ * zoom_ / 100);  // lays it out anew
        ensureCursorVisible();
        return;
    }
    control_->changeAsProgram(
        [this] { document()->markContentsDirty(0, document()->characterCount()); });
    ensureCursorVisible();
}

// What a drag out of the view carries, and what Qt would put on the desktop's selection.
QMimeData* RichDocumentEdit::createMimeDataFromSelection() const {
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    if (data != nullptr && control_->secret()) markSecret(*data);
    return data;
}

bool RichDocumentEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void RichDocumentEdit::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        QTextCursor cursor = textCursor();
        cursor.insertText(source->text(), plainTextFormat());
        setTextCursor(cursor);
    }
}

// A file from a file manager opens rather than entering as its path.
void RichDocumentEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) {
        QTextEdit::dragEnterEvent(event);
    } else {
        event->acceptProposedAction();
    }
}

void RichDocumentEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) {
        QTextEdit::dragMoveEvent(event);
    } else {
        event->acceptProposedAction();
    }
}

void RichDocumentEdit::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) {
        QTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    control_->noteFileDrop(file);
}

void RichDocumentEdit::keyPressEvent(QKeyEvent* event) {
    if (event->keyCombination() == kAlternateRedo[0]) {
        redo();
        event->accept();
        return;
    }
    control_->keepingCaretFormat([this, event] { QTextEdit::keyPressEvent(event); });
}

void RichDocumentEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    control_->noteMouseRelease();
}

}  // namespace kestrelle::platform::qt
