// SPDX-License-Identifier: MIT
#include "platform/qt/document_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWheelEvent>
#include <algorithm>
#include <type_traits>

#include "platform/qt/document_control.h"
#include "platform/qt/dropped_file.h"
#include "platform/qt/line_number_gutter.h"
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
void DocumentEdit<TextEdit>::setWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    applyWrap();
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::setPrinterLineWidth(int pixels) {
    printerWidth_ = pixels;
    applyWrap();
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::applyWrap() {
    if constexpr (kPlain<TextEdit>) {
        this->setLineWrapMode(wrapMode_ == WrapMode::None ? QPlainTextEdit::NoWrap
                                                          : QPlainTextEdit::WidgetWidth);
        fitViewport();
    } else if (wrapMode_ == WrapMode::None) {
        this->setLineWrapMode(QTextEdit::NoWrap);
    } else if (wrapsAtPrinterWidth()) {
        this->setLineWrapMode(QTextEdit::FixedPixelWidth);
        this->setLineWrapColumnOrWidth(printerWidth_ * zoom_ / 100);
    } else {
        this->setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

// The plain view wraps at its viewport's width: at the printer's width the viewport is made
// that wide, the rest of a wider view left empty beside it. The gutter stands left of it.
template <typename TextEdit>
void DocumentEdit<TextEdit>::fitViewport() {
    if constexpr (kPlain<TextEdit>) {
        const int left = gutterWidth();
        int right = 0;
        if (wrapsAtPrinterWidth()) {
            const int natural = this->width() - 2 * this->frameWidth() -
                                this->verticalScrollBar()->sizeHint().width() - left;
            right = std::max(0, natural - printerWidth_);
        }
        if (this->viewportMargins() != QMargins(left, 0, right, 0)) {
            this->setViewportMargins(left, 0, right, 0);
        }
        if (gutter_ != nullptr) {
            const QRect inside = this->contentsRect();
            gutter_->setGeometry(inside.left(), inside.top(), left, this->viewport()->height());
        }
    }
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::resizeEvent(QResizeEvent* event) {
    TextEdit::resizeEvent(event);
    fitViewport();
}

template <typename TextEdit>
void DocumentEdit<TextEdit>::setLineNumbersShown(
    bool shown) requires std::is_same_v<TextEdit, QPlainTextEdit> {
    if (shown == (gutter_ != nullptr)) {
        return;
    }
    if (shown) {
        gutter_ = new LineNumberGutter(
            *this, [this](QWidget& gutter, const QRect& area) { paintLineNumbers(gutter, area); });
        QObject::connect(this, &QPlainTextEdit::updateRequest, gutter_,
                         [this](const QRect& area, int scrolled) {
                             if (scrolled != 0) {
                                 gutter_->scroll(0, scrolled);
                             } else {
                                 gutter_->update(0, area.y(), gutter_->width(), area.height());
                             }
                         });
        QObject::connect(this, &QPlainTextEdit::blockCountChanged, gutter_,
                         [this] { fitViewport(); });
        gutter_->show();
    } else {
        delete gutter_;
        gutter_ = nullptr;
    }
    fitViewport();
}

template <typename TextEdit>
QFont DocumentEdit<TextEdit>::gutterFace() const {
    QFont face = this->document()->defaultFont();
    face.setPointSizeF(face.pointSizeF() * zoom_ / 100);
    return face;
}

// Wide enough for the last line's number, in the text's face at the view's size.
template <typename TextEdit>
int DocumentEdit<TextEdit>::gutterWidth() const {
    if constexpr (kPlain<TextEdit>) {
        if (gutter_ == nullptr) {
            return 0;
        }
        const int digits = static_cast<int>(QString::number(this->blockCount()).size());
        const QFontMetrics metrics(gutterFace());
        return digits * metrics.horizontalAdvance(QLatin1Char('9')) +
               2 * metrics.averageCharWidth();
    }
    return 0;
}

// Each number at the top of its line's first row, in the text's own face and size on the
// screen; a line's wrapped rows have none.
template <typename TextEdit>
void DocumentEdit<TextEdit>::paintLineNumbers(
    QWidget& gutter, const QRect& area) requires std::is_same_v<TextEdit, QPlainTextEdit> {
    QPainter painter(&gutter);
    painter.setFont(gutterFace());
    painter.fillRect(area, this->palette().color(QPalette::AlternateBase));
    painter.setPen(this->palette().color(QPalette::PlaceholderText));
    const int margin = painter.fontMetrics().averageCharWidth();
    QTextBlock block = this->firstVisibleBlock();
    int number = block.blockNumber() + 1;
    qreal top = this->blockBoundingGeometry(block).translated(this->contentOffset()).top();
    while (block.isValid() && top <= area.bottom()) {
        const qreal height = this->blockBoundingRect(block).height();
        if (block.isVisible() && top + height >= area.top()) {
            const QRectF place(0, top, gutter.width() - margin, painter.fontMetrics().height());
            painter.drawText(place, Qt::AlignRight | Qt::AlignTop, QString::number(number));
        }
        block = block.next();
        top += height;
        ++number;
    }
}

// Ctrl and the wheel zoom, as the desktop's other editors do: the control's users decide the
// size, through the same steps as the menu's. A touchpad's small turns add up to notches.
template <typename TextEdit>
void DocumentEdit<TextEdit>::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        TextEdit::wheelEvent(event);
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
    fitViewport();  // the gutter's numbers grow with the text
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
        if (wrapsAtPrinterWidth()) {
            this->setLineWrapColumnOrWidth(printerWidth_ * zoom_ / 100);  // lays it out anew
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
