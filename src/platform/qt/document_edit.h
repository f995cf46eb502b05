// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <memory>
#include <type_traits>

#include "platform/rich_text_box.h"

namespace kestrelle::platform::qt {

class DocumentControl;
class LineNumberGutter;

// One of the document control's two views, over Qt's rich-text or plain-text edit. Text
// dropped or pasted by the middle mouse button enters as plain text in "Courier New" 10, the
// font of the editor's own Paste, so rich text from another program never enters the
// document. It has no menu of its own: the main window's commands edit the document. What it
// sees (a drop of a file, a mouse release, a change) it tells its control.
template <typename TextEdit>
class DocumentEdit final : public TextEdit {
public:
    explicit DocumentEdit(DocumentControl& control);

    // Where lines wider than the view break; the printer's line width (in pixels at normal
    // size) is where PrinterWidth breaks them, whatever the view's own width.
    void setWrapMode(WrapMode mode);
    void setPrinterLineWidth(int pixels);
    // The gutter of line numbers, beside a plain text only.
    void setLineNumbersShown(bool shown) requires std::is_same_v<TextEdit, QPlainTextEdit>;
    // Paints the numbers of the lines that the gutter's `area` is beside.
    void paintLineNumbers(QWidget& gutter,
                          const QRect& area) requires std::is_same_v<TextEdit, QPlainTextEdit>;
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
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyZoom();
    void applyWrap();
    void relayout();
    void fitViewport();
    int gutterWidth() const;
    QFont gutterFace() const;
    // At the printer's line width, and there is one.
    bool wrapsAtPrinterWidth() const {
        return wrapMode_ == WrapMode::PrinterWidth && printerWidth_ > 0;
    }

    DocumentControl* control_;
    WrapMode wrapMode_ = WrapMode::WindowWidth;
    int printerWidth_ = 0;  // 0: none known yet
    int zoom_ = 100;
    int wheelAngle_ = 0;                  // turned with Ctrl held, short of a notch
    LineNumberGutter* gutter_ = nullptr;  // a child of the view, while shown
    // The screen's resolution times the zoom, which the document's layout measures fonts by.
    std::unique_ptr<QImage> zoomedScreen_;
};

// Rich text, laid out whole by Qt in the background.
using RichDocumentEdit = DocumentEdit<QTextEdit>;
// Plain text, laid out only where it is on the screen, so that a text of any size opens and
// edits at once.
using PlainDocumentEdit = DocumentEdit<QPlainTextEdit>;

}  // namespace kestrelle::platform::qt
