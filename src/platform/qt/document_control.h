// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>
#include <QStackedWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <functional>

#include "platform/qt/document_edit.h"
#include "platform/qt/plain_text_view.h"

namespace kestrelle::platform::qt {

// The document control: rich text in a QTextEdit, plain text in a view of our own over its
// buffer, which lays out only the rows on the screen (a rich-text edit lays out a whole text of
// 100 MiB in minutes and holds a gigabyte for it). One view is shown at a time, and both carry
// the control's name; the other view holds nothing.
class DocumentControl final : public QStackedWidget {
    Q_OBJECT
public:
    DocumentControl(QWidget* parent, const QList<QKeySequence>& menuShortcuts);

    // Places the control and its views at once, shown or not: a view that took its width only
    // when its window shows would lay its text out twice.
    void place(const QRect& geometry);

    bool showsPlainText() const { return currentWidget() == plain_; }
    // Shows the plain or the rich view, emptied of the other's text. The focus goes along.
    void showPlainView();
    void showRichView();
    RichDocumentEdit& rich() const { return *rich_; }
    PlainTextView& plain() const { return *plain_; }
    // The rich view's.
    QTextDocument* document() const { return rich_->document(); }
    QTextCursor textCursor() const { return rich_->textCursor(); }
    void setTextCursor(const QTextCursor& cursor) { rich_->setTextCursor(cursor); }
    QTextCharFormat currentCharFormat() const { return rich_->currentCharFormat(); }
    void mergeCurrentCharFormat(const QTextCharFormat& format);
    // The shown view's.
    void undo();
    void redo();
    void selectAll();
    void ensureCursorVisible();
    // Shows a rich text built apart, which the rich view then owns; null shows an empty one.
    void showRichDocument(QTextDocument* built);
    // Takes the rich document shown out of its view, which then shows a new empty one; the
    // caller owns what it gives.
    QTextDocument* takeDocument();

    // Runs a change that the program makes to the content: it moves the selection like any
    // other change but is no edit by the user.
    void changeAsProgram(const std::function<void()>& change);
    // Runs an edit that may erase the whole rich document. Qt then gives the caret the view's
    // own font; here, as in the rich-edit control, typing goes on in the erased text's format.
    void keepingCaretFormat(const std::function<void()>& edit);

    // Where both views break lines wider than they are; the printer's line width is in pixels
    // at normal size.
    void setWrapMode(WrapMode mode);
    void setPrinterLineWidth(int pixels);
    // Beside a plain text.
    void setLineNumbersShown(bool shown);
    // The size of the text on the screen, in percent. The document itself, which the printer
    // lays out, is left as it is.
    void setZoom(int percent);

    // While secret, no selection of ours stays on the desktop's selection (X PRIMARY, which
    // Qt's text controls set at each selection and clipboard managers keep): the document's,
    // and the find and replace boxes', which hold pieces of it too. A drag out of it, and
    // whatever else the views give, is marked secret.
    void setSecret(bool secret);
    bool secret() const { return secret_; }

    // Told by the rich view.
    void noteMouseRelease() { emit mouseReleased(); }
    void noteFileDrop(const QString& path) { emit fileDropped(path); }
    void noteZoomWheel(int notches) { emit zoomWheeled(notches); }

signals:
    // A mouse button, any of them, was released over the control.
    void mouseReleased();
    // The selection or the caret moved, by the mouse, the keyboard or the program.
    void selectionMoved();
    // The user changed the content: typing, a drop, a paste, undo or redo.
    void editedByUser();
    // A local file was dropped onto the control; nothing was inserted.
    void fileDropped(const QString& path);
    // The wheel turned over the control with Ctrl held; positive away from the user.
    void zoomWheeled(int notches);

private:
    template <typename View>
    void watch(View& view, const QList<QKeySequence>& menuShortcuts);
    long shownAnchor() const;
    long shownPosition() const;
    void switchTo(QWidget& view);
    void noteSelection();
    void noteContentChange();
    void keepSecretOffSelection();

    RichDocumentEdit* rich_;
    PlainTextView* plain_;
    int programChanges_ = 0;
    long lastAnchor_ = 0;
    long lastPosition_ = 0;
    bool secret_ = false;
};

}  // namespace kestrelle::platform::qt
