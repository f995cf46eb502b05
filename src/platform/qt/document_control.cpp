// SPDX-License-Identifier: MIT
#include "platform/qt/document_control.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>

#include "platform/qt/menu_shortcut_pass_through.h"

namespace kestrelle::platform::qt {

DocumentControl::DocumentControl(QWidget* parent, const QList<QKeySequence>& menuShortcuts)
    : QStackedWidget(parent), rich_(new RichDocumentEdit(*this)), plain_(new PlainTextView(this)) {
    addWidget(plain_);
    addWidget(rich_);
    watch(*plain_, menuShortcuts);
    watch(*rich_, menuShortcuts);
    connect(plain_, &PlainTextView::mouseReleased, this, &DocumentControl::mouseReleased);
    connect(plain_, &PlainTextView::fileDropped, this, &DocumentControl::fileDropped);
    connect(plain_, &PlainTextView::zoomWheeled, this, &DocumentControl::zoomWheeled);
    setFocusProxy(plain_);
    // Told as soon as the selection is set, before any other program can ask for it.
    connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, this,
            &DocumentControl::keepSecretOffSelection);
}

void DocumentControl::place(const QRect& geometry) {
    setGeometry(geometry);
    const QRect inside(QPoint(0, 0), geometry.size());
    plain_->setGeometry(inside);
    rich_->setGeometry(inside);
}

template <typename View>
void DocumentControl::watch(View& view, const QList<QKeySequence>& menuShortcuts) {
    view.installEventFilter(new MenuShortcutPassThrough(menuShortcuts, &view));
    connect(&view, &View::cursorPositionChanged, this, &DocumentControl::noteSelection);
    connect(&view, &View::selectionChanged, this, &DocumentControl::noteSelection);
    connect(&view, &View::textChanged, this, &DocumentControl::noteContentChange);
}

void DocumentControl::showPlainView() {
    if (!showsPlainText()) {
        switchTo(*plain_);
        showRichDocument(nullptr);
    }
}

void DocumentControl::showRichView() {
    if (showsPlainText()) {
        switchTo(*rich_);
        changeAsProgram([this] { plain_->setText({}, false); });
    }
}

// Qt deletes the document that the view made itself, but not one handed to it.
void DocumentControl::showRichDocument(QTextDocument* built) {
    QTextDocument* previous = rich_->document();
    // Asked before setDocument, which deletes a document the view made itself and would leave
    // previous dangling.
    const bool previousWasHanded = previous->parent() == rich_;
    if (built != nullptr) {
        built->setParent(rich_);
    }
    changeAsProgram([this, built] {
        rich_->setDocument(built);
        rich_->keepZoom();
    });
    if (previousWasHanded) {
        delete previous;
    }
}

// A document the view made itself is its text control's child, which the next setDocument
// deletes: the one taken leaves its parent first, and a new one takes its place.
QTextDocument* DocumentControl::takeDocument() {
    QTextDocument* taken = rich_->document();
    taken->setParent(nullptr);
    changeAsProgram([this] { rich_->setDocument(nullptr); });
    return taken;
}

void DocumentControl::switchTo(QWidget& view) {
    // hasFocus() follows the focus proxy, so it must be read while the proxy is still the outgoing
    // view.
    const bool hadFocus = hasFocus();
    setFocusProxy(&view);
    setCurrentWidget(&view);
    if (hadFocus) {
        view.setFocus();
    }
}

void DocumentControl::mergeCurrentCharFormat(const QTextCharFormat& format) {
    rich_->mergeCurrentCharFormat(format);
}

void DocumentControl::undo() {
    showsPlainText() ? plain_->undo() : rich_->undo();
}

void DocumentControl::redo() {
    showsPlainText() ? plain_->redo() : rich_->redo();
}

void DocumentControl::selectAll() {
    showsPlainText() ? plain_->selectAll() : rich_->selectAll();
}

void DocumentControl::ensureCursorVisible() {
    showsPlainText() ? plain_->ensureCursorVisible() : rich_->ensureCursorVisible();
}

void DocumentControl::setSecret(bool secret) {
    secret_ = secret;
    plain_->setSecret(secret);
}

void DocumentControl::changeAsProgram(const std::function<void()>& change) {
    // A count rather than a flag lets calls nest: an inner one goes from 1 to 2 and back, and the
    // outer change still stays unreported.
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
void DocumentControl::keepingCaretFormat(const std::function<void()>& edit) {
    if (showsPlainText()) {
        edit();  // a plain text has no formats
        return;
    }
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

void DocumentControl::setWrapMode(WrapMode mode) {
    rich_->setWrapMode(mode);
    plain_->setWrapMode(mode);
}

void DocumentControl::setPrinterLineWidth(int pixels) {
    rich_->setPrinterLineWidth(pixels);
    plain_->setPrinterLineWidth(pixels);
}

void DocumentControl::setLineNumbersShown(bool shown) {
    plain_->setLineNumbersShown(shown);
}

void DocumentControl::setZoom(int percent) {
    rich_->setZoom(percent);
    plain_->setZoom(percent);
}

// Qt tells of a moved selection twice (the caret and the selection); the control's users
// hear of each move once.
void DocumentControl::noteSelection() {
    const long anchor = shownAnchor();
    const long position = shownPosition();
    if (anchor == lastAnchor_ && position == lastPosition_) {
        return;
    }
    lastAnchor_ = anchor;
    lastPosition_ = position;
    emit selectionMoved();
}

long DocumentControl::shownAnchor() const {
    return showsPlainText() ? plain_->anchor() : rich_->textCursor().anchor();
}

long DocumentControl::shownPosition() const {
    return showsPlainText() ? plain_->position() : rich_->textCursor().position();
}

void DocumentControl::noteContentChange() {
    if (programChanges_ == 0) {
        emit editedByUser();
    }
}

void DocumentControl::keepSecretOffSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (secret_ && clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
}

}  // namespace kestrelle::platform::qt
