// SPDX-License-Identifier: MIT
#pragma once

#include <QTextEdit>
#include <functional>

namespace kestrelle::platform::qt {

// The document's rich-text control. Text dropped or pasted by the middle mouse button enters
// as plain text in "Courier New" 10, the font of the editor's own Paste, so rich text from
// another program never enters the document. It has no menu of its own: the main window's
// commands edit the document.
class DocumentTextEdit final : public QTextEdit {
    Q_OBJECT
public:
    explicit DocumentTextEdit(QWidget* parent);

    // Runs a change that the program makes to the content: it moves the selection like any
    // other change but is no edit by the user.
    void changeAsProgram(const std::function<void()>& change);
    // Runs an edit that may erase the whole document. Qt then gives the caret the control's
    // own font; here, as in the rich-edit control, typing goes on in the erased text's format.
    void keepingCaretFormat(const std::function<void()>& edit);

signals:
    // A mouse button, any of them, was released over the control.
    void mouseReleased();
    // The selection or the caret moved, by the mouse, the keyboard or the program.
    void selectionMoved();
    // The user changed the content: typing, a drop, a paste, undo or redo.
    void editedByUser();
    // A local file was dropped onto the control; nothing was inserted.
    void fileDropped(const QString& path);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void noteSelection();
    void noteContentChange();

    int programChanges_ = 0;
    int lastAnchor_ = 0;
    int lastPosition_ = 0;
};

}  // namespace kestrelle::platform::qt
