// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QMimeData>
#include <QPoint>
#include <QTextCharFormat>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "platform/qt/plain_text_layout.h"
#include "platform/rich_text_box.h"
#include "text_buffer/text_buffer.h"

namespace kestrelle::platform::qt {

class LineNumberGutter;

// The plain-text view of the document control: a text_buffer::TextBuffer shown by laying out
// only the rows on the screen, edited as Qt's plain-text edit edits (its keys, the mouse, drag
// and drop, input methods, the clipboard and the desktop's selection). Offsets count UTF-16
// units with one between lines, as Qt's do.
class PlainTextView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    using TextPosition = text_buffer::TextPosition;

    explicit PlainTextView(QWidget* parent);
    ~PlainTextView() override;

    const text_buffer::TextBuffer& buffer() const { return *buffer_; }
    // The text and its history, taken out or put in whole (another document's shown); the
    // caret goes with it.
    struct Content {
        std::unique_ptr<text_buffer::TextBuffer> buffer;
        TextPosition anchor;
        TextPosition caret;
        bool keptBytes = false;
    };
    Content takeContent();
    void showContent(Content content);
    // Replaces the text; its history starts afresh, the caret at its start.
    void setText(text_buffer::LineBlocks lines, bool keptBytes);
    void setPlainText(const QString& text);
    QString toPlainText() const;

    // The selection, from anchor to caret.
    long anchor() const { return buffer_->offsetOf(anchor_); }
    long position() const { return buffer_->offsetOf(caret_); }
    TextPosition caret() const { return caret_; }
    TextPosition anchorPosition() const { return anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    text_buffer::TextRange selection() const;
    void setSelection(long anchor, long position);
    void setSelection(TextPosition anchor, TextPosition caret);
    // As shown: a kept byte is the character that stands for it.
    QString selectedText() const;
    void selectAll();

    // Replaces the selection, or inserts at the caret; the caret follows the text inserted.
    void insertText(const QString& text, text_buffer::EditKind kind = text_buffer::EditKind::Other);
    bool canUndo() const { return buffer_->history().canUndo(); }
    bool canRedo() const { return buffer_->history().canRedo(); }
    void undo();
    void redo();
    void beginStep() { buffer_->history().beginStep(); }
    void endStep() { buffer_->history().endStep(); }
    bool isModified() const { return buffer_->history().isModified(); }
    void markUnmodified() { buffer_->history().markUnmodified(); }

    void copy();
    void cut();
    void paste();

    void setTextFont(const QFont& font);
    const QFont& textFont() const { return font_; }
    void setWrapMode(WrapMode mode);
    WrapMode wrapMode() const { return wrapMode_; }
    void setPrinterLineWidth(int pixels);
    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const { return gutter_ != nullptr; }
    void setZoom(int percent);
    // While secret, a selection never reaches the desktop's selection and what the view gives
    // away (a copy, a drag) is marked secret.
    void setSecret(bool secret) { secret_ = secret; }

    // Marks under the text, each within one line, in the text's order (the find bar's matches
    // in view), painted on `background`; none at first. The selection shows over them.
    void setMarks(std::vector<text_buffer::TextRange> marks, const QBrush& background);
    const std::vector<text_buffer::TextRange>& marks() const { return marks_; }
    QBrush markBackground() const { return markFormat_.background(); }

    void ensureCursorVisible();
    // The line whose row is at the top, counted from 0; set, as near the top as the text's end
    // lets it come.
    long topLine() const { return top_.line; }
    void setTopLine(long line);
    // The caret's place in the viewport.
    QRect cursorRect() const;
    QRect cursorRect(long offset) const;
    // The offset nearest a point of the viewport.
    long offsetAt(const QPoint& point) const { return buffer_->offsetOf(positionAt(point)); }
    // Scrolls the place into view; the caret stays.
    void scrollToOffset(long offset);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();
    // The wheel turned with Ctrl held, in notches; a local file dropped; a mouse button released.
    void zoomWheeled(int notches);
    void fileDropped(const QString& path);
    void mouseReleased();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    using Row = PlainTextLayout::Row;
    enum class Move { Keep, Extend };

    void connectBuffer();
    void noteChange(const text_buffer::LineChange& change);
    void moveCaret(TextPosition to, Move move, bool keepColumn = false);
    void setSelectionQuietly(TextPosition anchor, TextPosition caret);
    void tellSelection(TextPosition oldAnchor, TextPosition oldCaret);
    void offerSelection();
    bool handleStandardKey(QKeyEvent* event);
    bool handleMoveKey(QKeyEvent* event);
    void typeText(const QString& text);
    void removeOrSelection(TextPosition to);
    TextPosition nextCharacter(TextPosition from) const;
    TextPosition previousCharacter(TextPosition from) const;
    TextPosition nextWord(TextPosition from) const;
    TextPosition previousWord(TextPosition from) const;
    text_buffer::TextRange wordAt(TextPosition at) const;
    TextPosition rowMove(TextPosition from, int rows);
    int visibleRows() const;

    QMimeData* mimeDataOfSelection() const;
    void insertMimeData(const QMimeData* data);
    QString shown(const text_buffer::Line& text) const;
    // The marks on the piece of `line` from column `start` to `end`, as ranges of that piece.
    void appendMarks(QList<QTextLayout::FormatRange>& ranges, long line, long start,
                     long end) const;

    // Geometry: where rows are in the viewport.
    void relayout();
    void applyWrap();
    void fitViewport();
    int gutterWidth() const;
    void paintLineNumbers(QWidget& gutter, const QRect& area);
    void updateScrollBars();
    qreal textLeft() const;
    // The y of a row in the viewport, when it is at or after the first one shown and within
    // `limit` pixels below the top.
    std::optional<qreal> rowTop(Row row, qreal limit) const;
    TextPosition positionAt(const QPoint& point) const;
    void scrollRows(int rows);
    void restartBlink();

    std::unique_ptr<text_buffer::TextBuffer> buffer_;
    mutable PlainTextLayout layout_;
    TextPosition anchor_;
    TextPosition caret_;
    std::optional<qreal> preferredX_;  // where Up and Down keep the caret
    Row top_;                          // the first row shown
    qreal widestKnown_ = 0;            // the widest row the scroll bar reaches
    QFont font_;
    WrapMode wrapMode_ = WrapMode::WindowWidth;
    int printerWidth_ = 0;
    int zoom_ = 100;
    int wheelAngle_ = 0;
    bool keptBytes_ = false;
    bool secret_ = false;
    bool caretOn_ = true;
    QBasicTimer blink_;
    LineNumberGutter* gutter_ = nullptr;
    QString preedit_;
    // The mouse: a press inside the selection may start a drag; a double click selects words.
    QPoint pressedAt_;
    bool mayDrag_ = false;
    bool selectingWords_ = false;
    bool selectingByMouse_ = false;
    text_buffer::TextRange wordsFrom_;
    std::optional<TextPosition> dropCaret_;
    std::vector<text_buffer::TextRange> marks_;
    QTextCharFormat markFormat_;
};

}  // namespace kestrelle::platform::qt
