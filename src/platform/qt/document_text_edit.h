// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QTextEdit>
#include <functional>
#include <memory>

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

    // Wraps the lines at this width (in pixels at normal size), whatever the control's own.
    void wrapAt(int pixels);
    // The size of the text on the screen, in percent. The document itself, which the printer
    // lays out, is left as it is.
    void setZoom(int percent);
    // The control shows another document: it is shown at the same size.
    void keepZoom();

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

    void applyZoom();
    void relayout();

    int programChanges_ = 0;
    int zoom_ = 100;
    int wrapWidth_ = 0;  // 0: at the control's own width
    // The screen's resolution times the zoom, which the document's layout measures fonts by.
    std::unique_ptr<QImage> zoomedScreen_;
    int lastAnchor_ = 0;
    int lastPosition_ = 0;
};

}  // namespace kestrelle::platform::qt
