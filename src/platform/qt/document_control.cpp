// SPDX-License-Identifier: MIT
#include "platform/qt/document_control.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>

#include "platform/qt/menu_shortcut_pass_through.h"

namespace kestrelle::platform::qt {

DocumentControl::DocumentControl(QWidget* parent, const QList<QKeySequence>& menuShortcuts)
    : QStackedWidget(parent),
      rich_(new RichDocumentEdit(*this)),
      plain_(new PlainDocumentEdit(*this)) {
    addWidget(plain_);
    addWidget(rich_);
    watch(*plain_, menuShortcuts);
    watch(*rich_, menuShortcuts);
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
        changeAsProgram([this] { plain_->clear(); });
    }
}

// Qt deletes the document that the view made itself, but not one handed to it.
void DocumentControl::showRichDocument(QTextDocument* built) {
    QTextDocument* previous = rich_->document();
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
    QTextDocument* taken = document();
    taken->setParent(nullptr);
    changeAsProgram([this] { withShown([](auto& view) { view.setDocument(nullptr); }); });
    return taken;
}

void DocumentControl::showTakenDocument(QTextDocument* taken, bool plain) {
    if (plain) {
        showPlainView();
        taken->setParent(plain_);
        changeAsProgram([this, taken] {
            QTextDocument* shown = plain_->document();
            const bool shownWasHanded = shown->parent() == plain_;
            plain_->setDocument(taken);
            plain_->keepZoom();
            if (shownWasHanded) delete shown;
        });
    } else {
        showRichView();
        showRichDocument(taken);
    }
}

void DocumentControl::switchTo(QWidget& view) {
    const bool hadFocus = hasFocus();
    setFocusProxy(&view);
    setCurrentWidget(&view);
    if (hadFocus) {
        view.setFocus();
    }
}

QTextDocument* DocumentControl::document() const {
    return withShown([](auto& view) { return view.document(); });
}

QTextCursor DocumentControl::textCursor() const {
    return withShown([](auto& view) { return view.textCursor(); });
}

void DocumentControl::setTextCursor(const QTextCursor& cursor) {
    withShown([&cursor](auto& view) { view.setTextCursor(cursor); });
}

QTextCharFormat DocumentControl::currentCharFormat() const {
    return withShown([](auto& view) { return view.currentCharFormat(); });
}

void DocumentControl::mergeCurrentCharFormat(const QTextCharFormat& format) {
    withShown([&format](auto& view) { view.mergeCurrentCharFormat(format); });
}

void DocumentControl::undo() {
    withShown([](auto& view) { view.undo(); });
}

void DocumentControl::redo() {
    withShown([](auto& view) { view.redo(); });
}

void DocumentControl::selectAll() {
    withShown([](auto& view) { view.selectAll(); });
}

void DocumentControl::ensureCursorVisible() {
    withShown([](auto& view) { view.ensureCursorVisible(); });
}

void DocumentControl::changeAsProgram(const std::function<void()>& change) {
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
    const QTextCursor cursor = textCursor();
    if (cursor.anchor() == lastAnchor_ && cursor.position() == lastPosition_) {
        return;
    }
    lastAnchor_ = cursor.anchor();
    lastPosition_ = cursor.position();
    emit selectionMoved();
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
