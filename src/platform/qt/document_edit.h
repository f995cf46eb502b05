// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QTextEdit>
#include <memory>

#include "platform/rich_text_box.h"

namespace kestrelle::platform::qt {

class DocumentControl;

// The document control's view of rich text, over Qt's rich-text edit, laid out whole by Qt in
// the background. Text
// dropped or pasted by the middle mouse button enters as plain text in "Courier New" 10, the
// font of the editor's own Paste, so rich text from another program never enters the
// document. It has no menu of its own: the main window's commands edit the document. What it
// sees (a drop of a file, a mouse release, a change) it tells its control.
class RichDocumentEdit final : public QTextEdit {
public:
    explicit RichDocumentEdit(DocumentControl& control);

    // Where lines wider than the view break; the printer's line width (in pixels at normal
    // size) is where PrinterWidth breaks them, whatever the view's own width.
    void setWrapMode(WrapMode mode);
    void setPrinterLineWidth(int pixels);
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
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyZoom();
    void applyWrap();
    void relayout();
    // At the printer's line width, and there is one.
    bool wrapsAtPrinterWidth() const {
        return wrapMode_ == WrapMode::PrinterWidth && printerWidth_ > 0;
    }

    DocumentControl* control_;
    WrapMode wrapMode_ = WrapMode::WindowWidth;
    int printerWidth_ = 0;  // 0: none known yet
    int zoom_ = 100;
    int wheelAngle_ = 0;  // turned with Ctrl held, short of a notch
    // The screen's resolution times the zoom, which the document's layout measures fonts by.
    std::unique_ptr<QImage> zoomedScreen_;
};

}  // namespace kestrelle::platform::qt
