// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <memory>

namespace kestrelle::platform::qt {

class DocumentControl;

// One of the document control's two views, over Qt's rich-text or plain-text edit. Text
// dropped or pasted by the middle mouse button enters as plain text in "Courier New" 10, the
// font of the editor's own Paste, so rich text from another program never enters the
// document. It has no menu of its own: the main window's commands edit the document. What it
// sees (a drop of a file, a mouse release, a change) it tells its control.
template <typename TextEdit>
class DocumentEdit final : public TextEdit {
public:
    explicit DocumentEdit(DocumentControl& control);

    // Lays lines out this wide (in pixels at normal size), whatever the view's own width.
    void wrapAt(int pixels);
    // Lays the text out anew at this size, in percent, for the screen only.
    void setZoom(int percent);
    // The view shows another document: it is shown at the same size.
    void keepZoom();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyZoom();
    void relayout();
    void fitViewportToWrap();

    DocumentControl* control_;
    int wrapWidth_ = 0;  // 0: at the view's own width
    int zoom_ = 100;
    // The screen's resolution times the zoom, which the document's layout measures fonts by.
    std::unique_ptr<QImage> zoomedScreen_;
};

// Rich text, laid out whole by Qt in the background.
using RichDocumentEdit = DocumentEdit<QTextEdit>;
// Plain text, laid out only where it is on the screen, so that a text of any size opens and
// edits at once.
using PlainDocumentEdit = DocumentEdit<QPlainTextEdit>;

}  // namespace kestrelle::platform::qt
