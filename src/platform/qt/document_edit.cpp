// SPDX-License-Identifier: MIT
#include "platform/qt/document_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <type_traits>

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

template <typename TextEdit>
constexpr bool kPlain = std::is_same_v<TextEdit, QPlainTextEdit>;

}  // namespace

template <typename TextEdit>
DocumentEdit<TextEdit>::DocumentEdit(DocumentControl& control)
    : TextEdit(&control), control_(&control) {
    this->setContextMenuPolicy(Qt::NoContextMenu);
    if constexpr (kPlain<TextEdit>) {
        // A scroll bar that comes and goes changes the width of the text, and the plain view
        // then makes a layout for every line of the document at once.
        this->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::wrapAt(int pixels) {
    wrapWidth_ = pixels;
    if constexpr (kPlain<TextEdit>) {
        fitViewportToWrap();
    } else {
        this->setLineWrapMode(QTextEdit::FixedPixelWidth);
        this->setLineWrapColumnOrWidth(wrapWidth_ * zoom_ / 100);
    }
}

// The plain view wraps at its viewport's width: the viewport is made that wide, the rest of
// a wider view left empty beside it.
template <typename TextEdit>
void DocumentEdit<TextEdit>::fitViewportToWrap() {
    if constexpr (kPlain<TextEdit>) {
        if (wrapWidth_ <= 0) {
            return;
        }
        const int natural =
            this->width() - 2 * this->frameWidth() - this->verticalScrollBar()->sizeHint().width();
        const int right = std::max(0, natural - wrapWidth_);
        if (this->viewportMargins().right() != right) {
            this->setViewportMargins(0, 0, right, 0);
        }
    }
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::resizeEvent(QResizeEvent* event) {
    fitViewportToWrap();
    TextEdit::resizeEvent(event);
}

// The layout measures the text for a screen of a finer resolution: every font grows, and the
// document's fonts, which the printer lays out from, stay what they are. The rich view's line
// grows alike, so its lines break where they did; the plain view's is the screen's.
template <typename TextEdit>
void DocumentEdit<TextEdit>::setZoom(int percent) {
    if (percent == zoom_) {
        return;
    }
    zoom_ = percent;
    applyZoom();
    relayout();
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::keepZoom() {
    if (zoom_ != 100) {
        applyZoom();
        relayout();
    }
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::applyZoom() {
    if (zoom_ == 100) {
        zoomedScreen_.reset();
    } else {
        auto screen = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMetre = qRound(this->logicalDpiY() * zoom_ / 100.0 / kMetresPerInch);
        screen->setDotsPerMeterX(dotsPerMetre);
        screen->setDotsPerMeterY(dotsPerMetre);
        zoomedScreen_ = std::move(screen);
    }
    this->document()->documentLayout()->setPaintDevice(zoomedScreen_.get());
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::relayout() {
    if constexpr (!kPlain<TextEdit>) {
        if (wrapWidth_ > 0) {
            this->setLineWrapColumnOrWidth(wrapWidth_ * zoom_ / 100);  // lays it out anew
            this->ensureCursorVisible();
            return;
        }
    }
    control_->changeAsProgram(
        [this] { this->document()->markContentsDirty(0, this->document()->characterCount()); });
    this->ensureCursorVisible();
}

// What a drag out of the view carries, and what Qt would put on the desktop's selection.
template <typename TextEdit>
QMimeData* DocumentEdit<TextEdit>::createMimeDataFromSelection() const {
    QMimeData* data = TextEdit::createMimeDataFromSelection();
    if (data != nullptr && control_->secret()) markSecret(*data);
    return data;
}

template <typename TextEdit>
bool DocumentEdit<TextEdit>::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        QTextCursor cursor = this->textCursor();
        cursor.insertText(source->text(), plainTextFormat());
        this->setTextCursor(cursor);
    }
}

// A file from a file manager opens rather than entering as its path.
template <typename TextEdit>
void DocumentEdit<TextEdit>::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) {
        TextEdit::dragEnterEvent(event);
    } else {
        event->acceptProposedAction();
    }
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) {
        TextEdit::dragMoveEvent(event);
    } else {
        event->acceptProposedAction();
    }
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) {
        TextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    control_->noteFileDrop(file);
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::keyPressEvent(QKeyEvent* event) {
    if (event->keyCombination() == kAlternateRedo[0]) {
        this->redo();
        event->accept();
        return;
    }
    control_->keepingCaretFormat([this, event] { TextEdit::keyPressEvent(event); });
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::mouseReleaseEvent(QMouseEvent* event) {
    TextEdit::mouseReleaseEvent(event);
    control_->noteMouseRelease();
}

template class DocumentEdit<QTextEdit>;
template class DocumentEdit<QPlainTextEdit>;

}  // namespace kestrelle::platform::qt
