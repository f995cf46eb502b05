// SPDX-License-Identifier: MIT
#include "platform/qt/plain_text_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "platform/qt/dropped_file.h"
#include "platform/qt/line_number_gutter.h"
#include "platform/qt/plain_text_accessibility.h"
#include "platform/qt/secret_clipboard.h"
#include "text/text_form.h"
#include "text_buffer/line_loader.h"

namespace kestrelle::platform::qt {

namespace {

using text_buffer::EditKind;
using text_buffer::TextRange;

// Between the text and the view's edges, as Qt's plain-text edit leaves it.
constexpr int kMargin = 4;
// In pixels. The unwrapped scroll range counts it too, so that the caret after the widest row's
// last character can still be reached.
constexpr int kCaretWidth = 1;
// Redo's key on the other desktops; Qt gives it only Ctrl+Shift+Z here.
const QKeySequence kAlternateRedo(Qt::CTRL | Qt::Key_Y);

// A view into the string's own storage, nothing copied: the string must outlive it and stay
// unchanged while it is used.
std::u16string_view unitsOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Word moves and double clicks treat a run of units of one kind as a whole.
enum class CharacterKind { Word, Space, Other };

// Judges single UTF-16 units, not whole characters. Surrogates count as word units, so that a word
// move does not stop in the middle of a pair; marks do too, so that a combining accent stays with
// its letter.
CharacterKind kindOf(char16_t unit) {
    const QChar c(unit);
    if (c.isLetterOrNumber() || c == u'_' || c.isMark() || c.isSurrogate())
        return CharacterKind::Word;
    if (c.isSpace()) return CharacterKind::Space;
    return CharacterKind::Other;
}

// The keys that the view takes for itself before any shortcut, as Qt's text edits do.
bool isEditingKey(QKeyEvent* event) {
    // Matched through QKeyEvent::matches, so the platform's own bindings for these actions count,
    // whatever keys they are.
    static constexpr std::array kStandard{QKeySequence::Copy,
                                          QKeySequence::Cut,
                                          QKeySequence::Paste,
                                          QKeySequence::Undo,
                                          QKeySequence::Redo,
                                          QKeySequence::SelectAll,
                                          QKeySequence::Delete,
                                          QKeySequence::DeleteStartOfWord,
                                          QKeySequence::DeleteEndOfWord,
                                          QKeySequence::MoveToNextWord,
                                          QKeySequence::MoveToPreviousWord,
                                          QKeySequence::MoveToStartOfDocument,
                                          QKeySequence::MoveToEndOfDocument,
                                          QKeySequence::SelectNextWord,
                                          QKeySequence::SelectPreviousWord,
                                          QKeySequence::SelectStartOfDocument,
                                          QKeySequence::SelectEndOfDocument,
                                          QKeySequence::SelectStartOfLine,
                                          QKeySequence::SelectEndOfLine,
                                          QKeySequence::MoveToStartOfLine,
                                          QKeySequence::MoveToEndOfLine,
                                          QKeySequence::InsertParagraphSeparator,
                                          QKeySequence::InsertLineSeparator};
    for (const QKeySequence::StandardKey key : kStandard) {
        if (event->matches(key)) return true;
    }
    // The keypad's Enter and arrows carry this modifier; without it they are judged like the main
    // keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // What still holds Ctrl, Alt or Meta here matched none of the standard keys, and stays free
    // for the window's shortcuts.
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return false;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
            return true;
        default:
            // Qt numbers its keys that stand for no character from Key_Escape up, so a lower value
            // is a key that types something. Plain letters thus reach the text even where a
            // one-letter shortcut exists.
            return event->key() < Qt::Key_Escape;
    }
}

}  // namespace

// The layout keeps a pointer to the buffer, so buffer_ must be made before layout_: members are
// made in the order of their declaration, not of this list.
PlainTextView::PlainTextView(QWidget* parent)
    : QAbstractScrollArea(parent),
      buffer_(std::make_unique<text_buffer::TextBuffer>()),
      layout_(*buffer_) {
    installPlainTextAccessibility();
    // A scroll bar that came and went would change the width the text wraps at.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::WheelFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The face without the zoom. relayout() works out the screen's face from it and never writes
    // back to it.
    font_ = font();
    layout_.setFont(font_);
    connectBuffer();
    applyWrap();
}

PlainTextView::~PlainTextView() = default;

// Must run whenever buffer_ comes to hold another object: both the listener and the layout's
// pointer belong to one buffer, and the layout would otherwise go on reading the old one.
void PlainTextView::connectBuffer() {
    buffer_->setChangeListener(
        [this](const text_buffer::LineChange& change) { noteChange(change); });
    layout_.setBuffer(*buffer_);
}

// The buffer reports a change as a run of lines: from line first on, some removed and some
// inserted. The layouts of the changed lines are dropped before anything else, since the steps
// below ask the layout for pieces and rows and must get those of the new text.
void PlainTextView::noteChange(const text_buffer::LineChange& change) {
    layout_.forget(change);
    // An edit inside the top line keeps its row where it can: typing in a long line stays put.
    const bool topEdited = top_.line >= change.first && top_.line < change.first + change.removed;
    if (topEdited && change.removed == change.inserted && layout_.wraps()) {
        // The piece is cut down before the row, because the row's limit is read from that piece.
        // If the top was piece 2 and the edit leaves two pieces, it becomes piece 1, and the row
        // at most that piece's last one.
        top_.piece = std::min(top_.piece, layout_.pieceCount(top_.line) - 1);
        top_.row = std::min(top_.row, layout_.piece(top_.line, top_.piece).lineCount() - 1);
    } else if (change.first <= top_.line) {
        top_ = {std::min(top_.line, buffer_->lineCount() - 1), 0, 0};
    }
    // The gutter's width follows the number of digits in the line count, so an edit that keeps the
    // count needs no new fit.
    if (gutter_ != nullptr && change.removed != change.inserted) fitViewport();
    viewport()->update();
    if (gutter_ != nullptr) gutter_->update();
    emit textChanged();
}

// Gives the buffer away together with its selection and its kept-bytes flag, and leaves the view
// with a new, empty buffer. showContent() takes the same bundle back in.
PlainTextView::Content PlainTextView::takeContent() {
    Content taken{std::exchange(buffer_, std::make_unique<text_buffer::TextBuffer>()), anchor_,
                  caret_, keptBytes_};
    // The listener holds this view's pointer. Left in place, a later change to the buffer given
    // away would still call into this view, even after its end.
    taken.buffer->setChangeListener({});
    connectBuffer();
    keptBytes_ = false;
    layout_.setKeptBytesShown(false);
    top_ = {};
    const TextPosition oldAnchor = anchor_;
    const TextPosition oldCaret = caret_;
    // The old ends are saved first, as tellSelection() finds out what changed by comparing them
    // with the new ones.
    anchor_ = caret_ = {};
    updateScrollBars();
    viewport()->update();
    // Swapping the buffer object is no change within a buffer, so no listener reports it and the
    // signal is sent by hand.
    emit textChanged();
    tellSelection(oldAnchor, oldCaret);
    return taken;
}

void PlainTextView::showContent(Content content) {
    // Content without a buffer is shown as an empty text, so that buffer_ is never null.
    if (!content.buffer) content.buffer = std::make_unique<text_buffer::TextBuffer>();
    buffer_ = std::move(content.buffer);
    connectBuffer();
    keptBytes_ = content.keptBytes;
    layout_.setKeptBytesShown(keptBytes_);
    top_ = {};
    const TextPosition oldAnchor = anchor_;
    const TextPosition oldCaret = caret_;
    // The positions come from the caller and may lie past the end of this buffer, as with the
    // empty one made above.
    anchor_ = buffer_->clamped(content.anchor);
    caret_ = buffer_->clamped(content.caret);
    // Another line count may need another gutter width. This also wraps anew and sets the scroll
    // bars, by way of applyWrap().
    fitViewport();
    viewport()->update();
    emit textChanged();
    tellSelection(oldAnchor, oldCaret);
    ensureCursorVisible();
}

// Replaces the lines within the same buffer, unlike showContent(), which brings another one.
// Caret, anchor and top go to the start before the buffer changes, so that nothing that runs on
// the change finds them past the new text's end.
void PlainTextView::setText(text_buffer::LineBlocks lines, bool keptBytes) {
    keptBytes_ = keptBytes;
    layout_.setKeptBytesShown(keptBytes);
    const TextPosition oldAnchor = anchor_;
    const TextPosition oldCaret = caret_;
    anchor_ = caret_ = {};
    top_ = {};
    preferredX_.reset();
    buffer_->setText(std::move(lines));
    fitViewport();
    updateScrollBars();
    tellSelection(oldAnchor, oldCaret);
}

// The units are taken as they are, with none treated as a kept byte.
void PlainTextView::setPlainText(const QString& text) {
    setText(text_buffer::linesOf(unitsOf(text)), false);
}

// A copy of the units as the screen shows them. A kept byte is swapped for one other unit in
// place, so the length stays the same and columns in the result match columns in the buffer.
// Copying, dragging, input methods and toPlainText() all go through here.
QString PlainTextView::shown(const text_buffer::Line& text) const {
    QString shownText(reinterpret_cast<const QChar*>(text.data()),
                      static_cast<qsizetype>(text.size()));
    if (keptBytes_) {
        for (QChar& c : shownText) {
            if (text::isKeptByte(c.unicode())) {
                c = QChar(static_cast<char16_t>(text::shownKeptByte(c.unicode())));
            }
        }
    }
    return shownText;
}

QString PlainTextView::toPlainText() const {
    return shown(buffer_->text({{0, 0}, buffer_->end()}));
}

// The anchor is where the selection began and the caret is its moving end, which may lie before
// the anchor. Here the two are put in the text's order, so from is never after to; they are equal
// when nothing is selected.
TextRange PlainTextView::selection() const {
    return {std::min(anchor_, caret_), std::max(anchor_, caret_)};
}

QString PlainTextView::selectedText() const {
    return shown(buffer_->text(selection()));
}

// Takes offsets counted from the start of the text; the buffer turns them into lines and columns.
void PlainTextView::setSelection(long anchor, long position) {
    setSelection(buffer_->positionOf(anchor), buffer_->positionOf(position));
}

// Clamps both ends and sends the signals, but does not scroll: a caller that wants the caret in
// view calls ensureCursorVisible() afterwards.
void PlainTextView::setSelection(TextPosition anchor, TextPosition caret) {
    const TextPosition oldAnchor = anchor_;
    const TextPosition oldCaret = caret_;
    setSelectionQuietly(buffer_->clamped(anchor), buffer_->clamped(caret));
    preferredX_.reset();
    tellSelection(oldAnchor, oldCaret);
}

// Neither clamps, repaints nor signals. The caller passes places that lie in the buffer and sees
// to it that tellSelection() follows, directly or through insertText().
void PlainTextView::setSelectionQuietly(TextPosition anchor, TextPosition caret) {
    anchor_ = anchor;
    caret_ = caret;
}

// Called after anchor_ and caret_ have their new values, with the old ones as arguments. Signals
// go out for real differences alone, so setting the same selection again is silent.
void PlainTextView::tellSelection(TextPosition oldAnchor, TextPosition oldCaret) {
    // The caret shows at once after a move instead of staying in the dark half of its blink.
    restartBlink();
    viewport()->update();
    const bool hadSelection = oldAnchor != oldCaret;
    if (oldCaret != caret_) {
        emit cursorPositionChanged();
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent moved(this, static_cast<int>(position()));
            QAccessible::updateAccessibility(&moved);
        }
    }
    // A caret that moves from column 3 to 4 with nothing selected is no change of selection.
    // Making, changing or dropping a selection is, hence the look at both the old and the new
    // state.
    if ((hadSelection || hasSelection()) && (oldAnchor != anchor_ || oldCaret != caret_)) {
        emit selectionChanged();
    }
}

// Move::Keep brings the anchor along, which ends any selection; Move::Extend leaves it, so the
// selection grows or shrinks. With keepColumn the remembered x survives, so that several moves
// down through a short row come back to the column they began at.
void PlainTextView::moveCaret(TextPosition to, Move move, bool keepColumn) {
    const TextPosition oldAnchor = anchor_;
    const TextPosition oldCaret = caret_;
    caret_ = buffer_->clamped(to);
    if (move == Move::Keep) anchor_ = caret_;
    if (!keepColumn) preferredX_.reset();
    tellSelection(oldAnchor, oldCaret);
    ensureCursorVisible();
}

// The caret ends up at the end of the text, yet the view stays where it is, as setSelection() does
// not scroll.
void PlainTextView::selectAll() {
    setSelection(TextPosition{}, buffer_->end());
}

// A screen reader that listens hears what went and what came, where.
void PlainTextView::insertText(const QString& text, EditKind kind) {
    const TextPosition oldAnchor = anchor_;
    const TextPosition oldCaret = caret_;
    // The selection is what gets replaced. With nothing selected the text goes in at the caret,
    // and an empty text removes the selection: cut and the delete keys rely on that.
    const TextRange replaced = selection();
    // The offset and the text that goes must be read before the replacement, after which they are
    // gone. Both cost work, so they are gathered just when something listens.
    const bool told = QAccessible::isActive();
    const long at = told ? buffer_->offsetOf(replaced.from) : 0;
    const QString removed = told && hasSelection() ? selectedText() : QString();
    const TextPosition end = buffer_->replace(replaced, unitsOf(text), kind);
    // Removal is told before insertion, both at the same offset: replacing three characters at
    // offset 10 by one gives a removal at 10, then an insertion at 10.
    if (told && !removed.isEmpty()) {
        QAccessibleTextRemoveEvent gone(this, static_cast<int>(at), removed);
        QAccessible::updateAccessibility(&gone);
    }
    if (told && !text.isEmpty()) {
        QAccessibleTextInsertEvent came(this, static_cast<int>(at), text);
        QAccessible::updateAccessibility(&came);
    }
    // The caret goes behind the new text, and the signals wait until both ends are set.
    setSelectionQuietly(end, end);
    preferredX_.reset();
    tellSelection(oldAnchor, oldCaret);
    ensureCursorVisible();
}

void PlainTextView::undo() {
    if (!canUndo()) return;
    // The buffer gives back the place for the caret, and moveCaret() drops the selection there.
    moveCaret(buffer_->undo(), Move::Keep);
}

void PlainTextView::redo() {
    if (!canRedo()) return;
    moveCaret(buffer_->redo(), Move::Keep);
}

// The result belongs to the caller until it is passed to the clipboard or to a drag, which then
// own it.
QMimeData* PlainTextView::mimeDataOfSelection() const {
    auto* data = new QMimeData;
    data->setText(selectedText());
    // The mark travels with the data, so a copy from a secret view carries it onto the clipboard
    // and into a drag.
    if (secret_) markSecret(*data);
    return data;
}

void PlainTextView::copy() {
    // With nothing selected the clipboard keeps what it had.
    if (hasSelection()) QGuiApplication::clipboard()->setMimeData(mimeDataOfSelection());
}

void PlainTextView::cut() {
    if (!hasSelection()) return;
    copy();
    // The copy comes first, since this removes the selection it is made from.
    insertText(QString());
}

void PlainTextView::paste() {
    insertMimeData(QGuiApplication::clipboard()->mimeData());
}

// Only the plain text of what comes in: rich text from another program never enters.
void PlainTextView::insertMimeData(const QMimeData* data) {
    if (data != nullptr && data->hasText()) insertText(data->text());
}

// While secret, nothing of the text reaches the desktop's selection.
void PlainTextView::offerSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Not all platforms have such a selection next to the clipboard. An empty selection here
    // leaves what was offered before.
    if (secret_ || !hasSelection() || !clipboard->supportsSelection()) return;
    clipboard->setMimeData(mimeDataOfSelection(), QClipboard::Selection);
}

void PlainTextView::setTextFont(const QFont& font) {
    font_ = font;
    relayout();
}

// The zoom makes the face larger on the screen alone.
void PlainTextView::relayout() {
    // Worked out afresh from the unzoomed face, so that rounding does not pile up: 10 points at
    // 150 percent give 15, and back at 100 percent 10 again.
    QFont zoomed = font_;
    // Qt gives a point size of -1 for a font that was set in pixels; then the pixels are scaled.
    if (zoomed.pointSizeF() > 0) {
        zoomed.setPointSizeF(font_.pointSizeF() * zoom_ / 100);
    } else {
        // Whole-number division can come to 0, as with 12 pixels at 5 percent, and Qt takes no
        // pixel size below 1.
        zoomed.setPixelSize(std::max(1, font_.pixelSize() * zoom_ / 100));
    }
    layout_.setFont(zoomed);
    // The gutter is measured in the zoomed face, so its width may change and with it the width
    // left for wrapping.
    fitViewport();
    ensureCursorVisible();
    viewport()->update();
}

// A percentage of the face set by setTextFont(), 100 being its own size.
void PlainTextView::setZoom(int percent) {
    if (percent == zoom_) return;
    zoom_ = percent;
    relayout();
}

void PlainTextView::setWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    applyWrap();
}

void PlainTextView::setPrinterLineWidth(int pixels) {
    printerWidth_ = pixels;
    applyWrap();
}

// Chooses between the printer's width, the view's width and no wrapping. Printer mode without a
// width above 0 falls through to the view's width. The margin comes off both sides: a view 800
// wide wraps at 792.
void PlainTextView::applyWrap() {
    std::optional<qreal> width;
    if (wrapMode_ == WrapMode::PrinterWidth && printerWidth_ > 0) {
        width = printerWidth_ - 2 * kMargin;
    } else if (wrapMode_ != WrapMode::None) {
        width = viewport()->width() - 2 * kMargin;
    }
    layout_.setWrapWidth(width);
    // Other wrapping means other rows, so the lowest row that may be on top has to be found again.
    updateScrollBars();
    viewport()->update();
}

void PlainTextView::setLineNumbersShown(bool shown) {
    // Whether gutter_ is null is itself the state; there is no separate flag.
    if (shown == (gutter_ != nullptr)) return;
    if (shown) {
        gutter_ = new LineNumberGutter(
            *this, [this](QWidget& gutter, const QRect& area) { paintLineNumbers(gutter, area); });
        gutter_->show();
    } else {
        delete gutter_;
        // The other methods ask for null before touching the gutter, so it must not keep the
        // address of a deleted widget.
        gutter_ = nullptr;
    }
    // Gives the gutter its room at the left, or takes it back, as gutterWidth() is 0 without a
    // gutter.
    fitViewport();
}

// Wide enough for the last line's number, in the text's face at the view's size.
int PlainTextView::gutterWidth() const {
    if (gutter_ == nullptr) return 0;
    // For 1500 lines that is four digits, so the width of four nines. The two average characters
    // added are the space at both sides; paintLineNumbers() leaves one of them at the right.
    const auto digits = QString::number(buffer_->lineCount()).size();
    const QFontMetrics metrics(layout_.font());
    return static_cast<int>(digits) * metrics.horizontalAdvance(QLatin1Char('9')) +
           2 * metrics.averageCharWidth();
}

// Order matters: the margin sets the viewport's width, and applyWrap() at the end reads that
// width.
void PlainTextView::fitViewport() {
    const int left = gutterWidth();
    // Setting the margins resizes the viewport, which can lead back here through resizeEvent().
    // The second time they already match, so it ends there.
    if (viewportMargins() != QMargins(left, 0, 0, 0)) setViewportMargins(left, 0, 0, 0);
    if (gutter_ != nullptr) {
        const QRect inside = contentsRect();
        // As high as the viewport rather than the whole frame, so that the gutter stops above a
        // horizontal scroll bar.
        gutter_->setGeometry(inside.left(), inside.top(), left, viewport()->height());
        gutter_->update();
    }
    applyWrap();
}

void PlainTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    fitViewport();
}

// Where column 0 lies in the viewport. Scrolled sideways by 100 it is 4 - 100 = -96; wrapped, it
// stays at the margin.
qreal PlainTextView::textLeft() const {
    return kMargin - (layout_.wraps() ? 0 : horizontalScrollBar()->value());
}

// Whole rows that fit: with a height of 100 and rows of 18, 96 / 18 gives 5. At least 1, so that a
// page move still moves in a very low view.
int PlainTextView::visibleRows() const {
    return std::max(1, static_cast<int>((viewport()->height() - kMargin) / layout_.rowHeight()));
}

// The row's y in the viewport, found by stepping down from top_; none for a row above top_ or
// further down than limit. The limit keeps the walk to about a screenful, however long the text.
// With rows of 20, the third row on the screen is at 4 + 40 = 44.
std::optional<qreal> PlainTextView::rowTop(Row row, qreal limit) const {
    if (row < top_) return std::nullopt;
    qreal y = kMargin;
    for (Row at = top_; y <= limit; y += layout_.rowHeight()) {
        if (at == row) return y;
        const auto next = layout_.next(at);
        if (!next) break;
        at = *next;
    }
    return std::nullopt;
}

// The last line's last row may come up to the bottom of the view, no further.
void PlainTextView::updateScrollBars() {
    Row last = layout_.lastRow(buffer_->lineCount() - 1);
    for (int i = 1; i < visibleRows(); ++i) {
        const auto previous = layout_.previous(last);
        if (!previous) break;
        last = *previous;
    }
    // Callers may move top_ too far down and leave it to this line to bring it back.
    if (last < top_) top_ = last;
    QScrollBar* vertical = verticalScrollBar();
    {
        // setRange() can change the value by itself, and its signal would reach
        // scrollContentsBy(), which would take that value for a scroll by the user and reset top_.
        const QSignalBlocker quiet(vertical);
        // The bar counts lines, not rows. Moving through the rows of one wrapped line changes top_
        // but leaves the bar where it is.
        vertical->setRange(0, static_cast<int>(last.line));
        vertical->setPageStep(visibleRows());
        vertical->setSingleStep(1);
        vertical->setValue(static_cast<int>(top_.line));
    }
    QScrollBar* horizontal = horizontalScrollBar();
    if (layout_.wraps()) {
        horizontal->setRange(0, 0);
    } else {
        // Remembers what the range was worked out from, so that paintEvent() can tell when a wider
        // row has turned up.
        widestKnown_ = layout_.widestRow();
        // A widest row of 1000 gives 1000 + 8 + 1 = 1009, so a view 800 wide scrolls from 0 to
        // 209.
        const int widest = static_cast<int>(widestKnown_) + 2 * kMargin + kCaretWidth;
        horizontal->setRange(0, std::max(0, widest - viewport()->width()));
        horizontal->setPageStep(viewport()->width());
        horizontal->setSingleStep(QFontMetrics(layout_.font()).averageCharWidth() * 2);
    }
}

// Qt calls this when a scroll bar's value changes. No pixels are shifted; the view is painted anew
// from top_.
void PlainTextView::scrollContentsBy(int dx, int /*dy*/) {
    const int line = verticalScrollBar()->value();
    // Just another line resets the top. A sideways scroll comes here as well and must not lose the
    // piece and row inside the line.
    if (line != top_.line) top_ = {line, 0, 0};
    if (dx != 0 && gutter_ != nullptr) gutter_->update();
    if (gutter_ != nullptr) gutter_->update();
    viewport()->update();
}

// Down for positive rows, up for negative ones, stopping at either end of the text. It may pass
// the lowest allowed top, which updateScrollBars() then corrects.
void PlainTextView::scrollRows(int rows) {
    for (; rows > 0; --rows) {
        const auto next = layout_.next(top_);
        if (!next) break;
        top_ = *next;
    }
    for (; rows < 0; ++rows) {
        const auto previous = layout_.previous(top_);
        if (!previous) break;
        top_ = *previous;
    }
    updateScrollBars();
    viewport()->update();
    if (gutter_ != nullptr) gutter_->update();
}

void PlainTextView::ensureCursorVisible() {
    // A caret above the view becomes the top row. One that is found within the rows on the screen
    // moves nothing. Otherwise its row is brought to the bottom.
    const Row row = layout_.rowOf(caret_);
    if (row < top_) {
        top_ = row;
    } else {
        Row at = top_;
        for (int i = 1; i < visibleRows() && at != row; ++i) {
            const auto next = layout_.next(at);
            if (!next) break;
            at = *next;
        }
        if (at != row) {
            // Steps back from the caret's row by one less than a screenful: with 20 rows and the
            // caret in row 50, the top becomes row 31.
            top_ = row;
            for (int i = 1; i < visibleRows(); ++i) {
                const auto previous = layout_.previous(top_);
                if (!previous) break;
                top_ = *previous;
            }
        }
    }
    if (!layout_.wraps()) {
        // Finding the caret's row may have laid out a wider one, so the range is brought up to
        // date before the value is set.
        updateScrollBars();
        QScrollBar* horizontal = horizontalScrollBar();
        // Counted from the left end of the whole row, as the scroll bar's value is, not from the
        // viewport's edge.
        const int x = static_cast<int>(layout_.xOf(caret_)) + kMargin;
        const int width = viewport()->width();
        if (x < horizontal->value() + kMargin) {
            // Left of the view: scrolls so that the caret stands a third of the width in, or at
            // the very start. With a width of 900, x = 1000 gives 700.
            horizontal->setValue(std::max(0, x - width / 3));
        } else if (x > horizontal->value() + width - kMargin) {
            // The range grows first, as setValue() would cut the value to the old maximum.
            horizontal->setRange(0, std::max(horizontal->maximum(), x - width + width / 3));
            horizontal->setValue(x - width + width / 3);
        }
    }
    updateScrollBars();
    viewport()->update();
    if (gutter_ != nullptr) gutter_->update();
}

void PlainTextView::setTopLine(long line) {
    top_ = {std::clamp(line, 0L, buffer_->lineCount() - 1), 0, 0};
    updateScrollBars();
    viewport()->update();
    if (gutter_ != nullptr) gutter_->update();
}

// Borrows caret_ to let ensureCursorVisible() do the scrolling, then puts it back without a
// signal. The selection is as before afterwards.
void PlainTextView::scrollToOffset(long offset) {
    const TextPosition caret = caret_;
    caret_ = buffer_->positionOf(offset);
    ensureCursorVisible();
    caret_ = caret;
    viewport()->update();
}

QRect PlainTextView::cursorRect() const {
    return cursorRect(position());
}

// In viewport coordinates. A place that is not on the screen still gets a rectangle, just above
// the viewport or at its lower edge, so callers need no case for it.
QRect PlainTextView::cursorRect(long offset) const {
    const TextPosition at = buffer_->positionOf(offset);
    const Row row = layout_.rowOf(at);
    const int height = static_cast<int>(layout_.rowHeight());
    int y = viewport()->height();
    if (row < top_) {
        y = -height;
    } else if (const auto top = rowTop(row, viewport()->height())) {
        y = static_cast<int>(*top);
    }
    const int x = static_cast<int>(textLeft() + layout_.xOf(at));
    return {x, y, kCaretWidth, height};
}

// Takes viewport coordinates; y in the loop is the lower edge of the current row. With rows of 20,
// a point at 50 passes 24 and 44 and stops at 64, in the third row. Points above the text give the
// top row, points below it the last one.
PlainTextView::TextPosition PlainTextView::positionAt(const QPoint& point) const {
    Row row = top_;
    for (qreal y = kMargin + layout_.rowHeight(); y <= point.y(); y += layout_.rowHeight()) {
        const auto next = layout_.next(row);
        if (!next) break;
        row = *next;
    }
    return layout_.positionAt(row, point.x() - textLeft());
}

void PlainTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const TextRange selected = selection();
    QTextCharFormat highlight;
    highlight.setBackground(palette().brush(QPalette::Highlight));
    highlight.setForeground(palette().brush(QPalette::HighlightedText));
    // With a selection no caret is drawn; the highlight shows the place.
    const bool caretShown = caretOn_ && hasFocus() && !hasSelection();
    const qreal left = textLeft();
    const qreal rowHeight = layout_.rowHeight();
    const int width = viewport()->width();
    // Painting goes by whole pieces, so it starts with the first row of the top piece, above the
    // view when top_ is further in. With top_.row 3 and rows of 20 it starts at 4 - 60 = -56,
    // which puts row 3 at 4.
    qreal y = kMargin - top_.row * rowHeight;
    std::optional<Row> piece = Row{top_.line, top_.piece, 0};
    while (piece && y < area.bottom() + 1) {
        const long line = piece->line;
        // Wrapped, the inner loop runs once, for this piece; unwrapped, it goes through the line's
        // pieces from left to right.
        const int pieces = layout_.wraps() ? piece->piece + 1 : layout_.pieceCount(line);
        for (int p = layout_.wraps() ? piece->piece : 0; p < pieces; ++p) {
            const qreal x = left + (layout_.wraps() ? 0 : layout_.pieceLeft(line, p));
            // Pieces to the right of the view are not laid out, so a huge line costs no more than
            // its pieces up to there.
            if (x > width) break;
            QTextLayout& text = layout_.piece(line, p);
            const long start = layout_.pieceStart(line, p);
            const long end = start + text.text().size();
            QList<QTextLayout::FormatRange> selections;
            // The marks go in before the selection, which is therefore painted over them where
            // they meet.
            appendMarks(selections, line, start, end);
            // The part of the selection within this piece, in the piece's own columns. For a
            // selection from column 4000 to 5000, a piece that starts at 4096 gets 0 and a length
            // of 904.
            const TextPosition from = std::max(selected.from, TextPosition{line, start});
            const TextPosition to = std::min(selected.to, TextPosition{line, end});
            if (hasSelection() && from < to) {
                selections.append({static_cast<int>(from.column - start),
                                   static_cast<int>(to.column - from.column), highlight});
            }
            const QPointF origin(x, y);
            text.draw(&painter, origin, selections, QRectF(area));
            // A column between two pieces is the end of one and the start of the next. The caret
            // is drawn in the next, except at the end of the line, where the last piece takes it.
            if (caretShown && caret_.line == line && caret_.column >= start &&
                (caret_.column < end || p == layout_.pieceCount(line) - 1)) {
                text.drawCursor(
                    &painter, origin,
                    static_cast<int>(caret_.column - start) + static_cast<int>(preedit_.size()),
                    kCaretWidth);
            }
            // Wrapped, the next piece begins under all rows of this one. Unwrapped, a line takes
            // one row, added once after its pieces.
            if (layout_.wraps()) y += text.lineCount() * rowHeight;
        }
        if (!layout_.wraps()) y += rowHeight;
        if (layout_.wraps() && piece->piece + 1 < layout_.pieceCount(line)) {
            piece = Row{line, piece->piece + 1, 0};
        } else if (line + 1 < buffer_->lineCount()) {
            piece = Row{line + 1, 0, 0};
        } else {
            piece.reset();
        }
    }
    if (dropCaret_) {
        const QRect place = cursorRect(buffer_->offsetOf(*dropCaret_));
        painter.fillRect(place, palette().color(QPalette::Text));
    }
    // Unwrapped, the rows just laid out may be wider than any before: the scroll bar reaches them.
    if (!layout_.wraps() && layout_.widestRow() > widestKnown_) {
        widestKnown_ = layout_.widestRow();
        updateScrollBars();
    }
}

// The caller passes marks in the text's order that do not overlap: appendMarks() searches them by
// halves. They all share one background.
void PlainTextView::setMarks(std::vector<text_buffer::TextRange> marks, const QBrush& background) {
    if (marks.empty() && marks_.empty()) return;
    marks_ = std::move(marks);
    markFormat_.setBackground(background);
    viewport()->update();
}

// The marks follow one another, so their ends are in order too. Until they are made anew after
// an edit, a mark may reach past its line's end.
void PlainTextView::appendMarks(QList<QTextLayout::FormatRange>& ranges, long line, long start,
                                long end) const {
    // Finds the first mark that ends after the piece's start, then goes on until one begins at or
    // past the piece's end. With many marks, a piece costs a short search and the marks it shows.
    const TextPosition pieceStart{line, start};
    auto mark = std::lower_bound(
        marks_.begin(), marks_.end(), pieceStart,
        [](const text_buffer::TextRange& range, TextPosition at) { return range.to <= at; });
    for (; mark != marks_.end() && mark->from < TextPosition{line, end}; ++mark) {
        // A mark may begin on an earlier line or end on a later one. Cut to the piece, both ends
        // lie in this line, so their columns can be compared. A mark from 4090 to 4100 gives a
        // piece that starts at 4096 the range 0, length 4.
        const long from = std::max(mark->from, pieceStart).column;
        const long to = std::min(mark->to, TextPosition{line, end}).column;
        if (from < to) {
            ranges.append(
                {static_cast<int>(from - start), static_cast<int>(to - from), markFormat_});
        }
    }
}

// Each number at the top of its line's first row, in the text's face and size on the screen.
void PlainTextView::paintLineNumbers(QWidget& gutter, const QRect& area) {
    QPainter painter(&gutter);
    painter.setFont(layout_.font());
    painter.fillRect(area, palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = painter.fontMetrics().averageCharWidth();
    const qreal rowHeight = layout_.rowHeight();
    // Walks the same rows from the same margin as the text, which keeps the numbers level with
    // their lines.
    std::optional<Row> row = top_;
    for (qreal y = kMargin; row && y <= area.bottom(); y += rowHeight, row = layout_.next(*row)) {
        // The further rows of a wrapped line get no number. If the view begins in the middle of a
        // line, the first number shown is the next line's.
        if (row->piece != 0 || row->row != 0 || y + rowHeight < area.top()) continue;
        const QRectF place(0, y, gutter.width() - margin, rowHeight);
        // Lines count from 0 in the buffer and from 1 for the reader.
        painter.drawText(place, Qt::AlignRight | Qt::AlignTop, QString::number(row->line + 1));
    }
}

void PlainTextView::restartBlink() {
    caretOn_ = true;
    // The time of a whole blink, on and off, so the timer runs at half: 1000 ms give a change
    // every 500. At 0 or less the caret stays on without blinking.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus()) {
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
}

void PlainTextView::timerEvent(QTimerEvent* event) {
    // Other timers of the base class arrive here too.
    if (event->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    caretOn_ = !caretOn_;
    // Just the caret's place is painted again, a pixel wider at both sides.
    viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
}

void PlainTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void PlainTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // caretOn_ may stay true; paintEvent() asks for the focus as well.
    blink_.stop();
    viewport()->update();
}

bool PlainTextView::event(QEvent* event) {
    // Qt asks here before it tries the shortcuts. Accepting makes the key arrive as an ordinary
    // key press, and keyPressEvent() does the work; nothing is done yet.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEditingKey(key) || key->keyCombination() == kAlternateRedo[0]) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// At the end of a line the next step is the start of the next one. At the end of the text the same
// place comes back, which removeOrSelection() takes as nothing to delete.
PlainTextView::TextPosition PlainTextView::nextCharacter(TextPosition from) const {
    const std::u16string_view line = buffer_->line(from.line);
    if (from.column >= static_cast<long>(line.size())) {
        return from.line + 1 < buffer_->lineCount() ? TextPosition{from.line + 1, 0} : from;
    }
    const auto at = static_cast<std::size_t>(from.column);
    // A surrogate pair is one step: from column 5 to 7 for a character held in units 5 and 6. Half
    // a pair alone counts as one unit.
    const bool pair = QChar::isHighSurrogate(line[at]) && at + 1 < line.size() &&
                      QChar::isLowSurrogate(line[at + 1]);
    return {from.line, from.column + (pair ? 2 : 1)};
}

PlainTextView::TextPosition PlainTextView::previousCharacter(TextPosition from) const {
    // From the start of a line to the end of the one before, so that Backspace there joins the two
    // lines.
    if (from.column == 0) {
        return from.line > 0 ? TextPosition{from.line - 1,
                                            static_cast<long>(buffer_->line(from.line - 1).size())}
                             : from;
    }
    const std::u16string_view line = buffer_->line(from.line);
    const auto at = static_cast<std::size_t>(from.column);
    const bool pair =
        at >= 2 && QChar::isLowSurrogate(line[at - 1]) && QChar::isHighSurrogate(line[at - 2]);
    return {from.line, from.column - (pair ? 2 : 1)};
}

// To the start of the next word, as Ctrl+Right goes in Qt's text edits.
PlainTextView::TextPosition PlainTextView::nextWord(TextPosition from) const {
    const std::u16string_view line = buffer_->line(from.line);
    auto at = static_cast<std::size_t>(from.column);
    // A word move leaves its line just from the line's end; otherwise it stops there at the
    // latest.
    if (at >= line.size()) return nextCharacter(from);
    const CharacterKind first = kindOf(line[at]);
    // Passes the rest of the run it stands in, then the spaces behind it: in "foo  bar" from
    // column 1 to 5. From a space just the spaces are passed.
    if (first != CharacterKind::Space) {
        while (at < line.size() && kindOf(line[at]) == first) ++at;
    }
    while (at < line.size() && kindOf(line[at]) == CharacterKind::Space) ++at;
    return {from.line, static_cast<long>(at)};
}

// Spaces first, then one run: in "foo  bar" column 5 leads to 0, and column 8 to 5.
PlainTextView::TextPosition PlainTextView::previousWord(TextPosition from) const {
    if (from.column == 0) return previousCharacter(from);
    const std::u16string_view line = buffer_->line(from.line);
    auto at = static_cast<std::size_t>(from.column);
    while (at > 0 && kindOf(line[at - 1]) == CharacterKind::Space) --at;
    if (at > 0) {
        const CharacterKind kind = kindOf(line[at - 1]);
        while (at > 0 && kindOf(line[at - 1]) == kind) --at;
    }
    return {from.line, static_cast<long>(at)};
}

// The run of word characters, spaces or other characters that the place touches.
TextRange PlainTextView::wordAt(TextPosition at) const {
    const std::u16string_view line = buffer_->line(at.line);
    // With no unit to look at, the range is empty; the steps below need at least one.
    if (line.empty()) return {at, at};
    // At the line's end there is no unit behind the place, so the last one is taken.
    auto start =
        static_cast<std::size_t>(std::min<long>(at.column, static_cast<long>(line.size()) - 1));
    // In "foo, bar" column 3 touches both the word and the comma; the word wins, and 0 to 3 is
    // returned. A column already moved back from the line's end needs no such step.
    if (start > 0 && start == static_cast<std::size_t>(at.column) &&
        kindOf(line[start]) != CharacterKind::Word &&
        kindOf(line[start - 1]) == CharacterKind::Word) {
        --start;  // just after a word: that word
    }
    const CharacterKind kind = kindOf(line[start]);
    auto end = start;
    while (start > 0 && kindOf(line[start - 1]) == kind) --start;
    while (end < line.size() && kindOf(line[end]) == kind) ++end;
    return {{at.line, static_cast<long>(start)}, {at.line, static_cast<long>(end)}};
}

// Up or down by rows, as near as the rows allow to where the caret was across.
PlainTextView::TextPosition PlainTextView::rowMove(TextPosition from, int rows) {
    // Negative rows go up. The x is remembered at the first of several moves and used again for
    // the others, until an edit or another move clears it.
    Row row = layout_.rowOf(from);
    if (!preferredX_) preferredX_ = layout_.xOf(from);
    for (; rows > 0; --rows) {
        const auto next = layout_.next(row);
        // With no row left below, the caret goes to the end of the last row; going up, to the
        // start of the first one.
        if (!next) return {row.line, layout_.rowEnd(row)};
        row = *next;
    }
    for (; rows < 0; ++rows) {
        const auto previous = layout_.previous(row);
        if (!previous) return {row.line, layout_.rowStart(row)};
        row = *previous;
    }
    TextPosition to = layout_.positionAt(row, *preferredX_);
    // Keeps the place within the row reached, whatever x was asked for.
    to.column = std::clamp(to.column, layout_.rowStart(row), layout_.rowEnd(row));
    return to;
}

// With a selection, that goes and the argument is not looked at. Without one, the anchor alone
// moves to the given place, which makes a selection for insertText() to remove.
void PlainTextView::removeOrSelection(TextPosition to) {
    if (!hasSelection()) {
        const TextPosition oldAnchor = anchor_;
        anchor_ = to;
        // At the start or end of the text there is nothing to remove; returning here avoids an
        // empty edit and its signals.
        if (anchor_ == caret_) {
            anchor_ = oldAnchor;
            return;
        }
    }
    insertText(QString());
}

void PlainTextView::typeText(const QString& text) {
    // Tells the buffer that this was typed; pastes, drops and deletions pass no such kind.
    insertText(text, EditKind::Typing);
}

// Gives back whether the key was one of its own, in which case keyPressEvent() looks no further.
bool PlainTextView::handleStandardKey(QKeyEvent* event) {
    if (event->keyCombination() == kAlternateRedo[0] || event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        offerSelection();
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        removeOrSelection(previousWord(caret_));
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        removeOrSelection(nextWord(caret_));
    } else if (event->matches(QKeySequence::Delete)) {
        removeOrSelection(nextCharacter(caret_));
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        removeOrSelection(previousCharacter(caret_));
    } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
               event->matches(QKeySequence::InsertLineSeparator)) {
        // Both separators put in the same line break; the text knows no soft breaks.
        typeText(QStringLiteral("\n"));
    } else {
        return false;
    }
    return true;
}

// Finds the key's move in the table, works out the target, and lets moveCaret() move there. The
// selecting twin of a move shares its case and differs in leaving the anchor.
bool PlainTextView::handleMoveKey(QKeyEvent* event) {
    struct MoveKey {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
    };
    static constexpr std::array kMoves{
        MoveKey{QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
        MoveKey{QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
        MoveKey{QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
        MoveKey{QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
        MoveKey{QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
        MoveKey{QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
        MoveKey{QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
        MoveKey{QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
        MoveKey{QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
        MoveKey{QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
        MoveKey{QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock},
        MoveKey{QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock},
        MoveKey{QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
        MoveKey{QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
    };
    for (std::size_t i = 0; i < kMoves.size(); ++i) {
        const bool select = event->matches(kMoves[i].select);
        if (!select && !event->matches(kMoves[i].move)) continue;
        const Move move = select ? Move::Extend : Move::Keep;
        const TextRange selected = selection();
        TextPosition to = caret_;
        bool keepColumn = false;
        switch (kMoves[i].move) {
            case QKeySequence::MoveToNextChar:
                // Right without Shift leaves a selection at its end, as Qt's edits do.
                to = hasSelection() && !select ? selected.to : nextCharacter(caret_);
                break;
            case QKeySequence::MoveToPreviousChar:
                to = hasSelection() && !select ? selected.from : previousCharacter(caret_);
                break;
            case QKeySequence::MoveToNextWord:
                to = nextWord(caret_);
                break;
            case QKeySequence::MoveToPreviousWord:
                to = previousWord(caret_);
                break;
            case QKeySequence::MoveToNextLine:
            case QKeySequence::MoveToPreviousLine:
                // The place and the remembered x both come from rowMove(), so moveCaret() is told
                // not to forget the x.
                to = rowMove(caret_, kMoves[i].move == QKeySequence::MoveToNextLine ? 1 : -1);
                keepColumn = true;
                break;
            case QKeySequence::MoveToNextPage:
            case QKeySequence::MoveToPreviousPage: {
                const int rows =
                    kMoves[i].move == QKeySequence::MoveToNextPage ? visibleRows() : -visibleRows();
                // The view scrolls by as many rows as the caret moves, so the caret keeps its
                // height on the screen except near the ends of the text.
                to = rowMove(caret_, rows);
                keepColumn = true;
                scrollRows(rows);
                break;
            }
            case QKeySequence::MoveToStartOfLine:
                // Start and end of line mean the row on the screen, which in a wrapped line is a
                // part of it. The block moves below take the whole line.
                to = {caret_.line, layout_.rowStart(layout_.rowOf(caret_))};
                break;
            case QKeySequence::MoveToEndOfLine:
                to = {caret_.line, layout_.rowEnd(layout_.rowOf(caret_))};
                break;
            case QKeySequence::MoveToStartOfBlock:
                to = {caret_.line, 0};
                break;
            case QKeySequence::MoveToEndOfBlock:
                to = {caret_.line, static_cast<long>(buffer_->line(caret_.line).size())};
                break;
            case QKeySequence::MoveToStartOfDocument:
                to = {};
                break;
            // The one entry of the table left over is the end of the document.
            default:
                to = buffer_->end();
                break;
        }
        moveCaret(to, move, keepColumn);
        if (select) offerSelection();
        return true;
    }
    return false;
}

void PlainTextView::keyPressEvent(QKeyEvent* event) {
    if (handleStandardKey(event) || handleMoveKey(event)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool command = modifiers.testFlag(Qt::ControlModifier) ||
                         (modifiers.testFlag(Qt::AltModifier) &&
                          !modifiers.testFlag(Qt::ShiftModifier) && text.isEmpty());
    // Control characters, such as those that come with Escape, are not typed. Tab is one too and
    // is let in by name.
    if (!text.isEmpty() && !command && (text.at(0).isPrint() || text.at(0) == u'\t')) {
        typeText(text);
        event->accept();
        return;
    }
    // An ignored key goes on to the parent widget.
    event->ignore();
}

// What is committed goes into the text first, then the text still being composed is placed at the
// caret, which the commit may have moved.
void PlainTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0 && !hasSelection()) {
            // The start is counted from the caret and may be negative: with the caret at column
            // 10, a start of -3 and a length of 3 replace columns 7 to 10. Selecting that stretch
            // lets typeText() replace it, also by nothing.
            const TextPosition from{caret_.line, caret_.column + event->replacementStart()};
            setSelectionQuietly(
                buffer_->clamped(from),
                buffer_->clamped({from.line, from.column + event->replacementLength()}));
        }
        typeText(event->commitString());
    }
    preedit_ = event->preeditString();
    layout_.setPreedit(caret_, preedit_);
    viewport()->update();
    event->accept();
}

QVariant PlainTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            // The rectangle is in the viewport's coordinates but the input method wants the
            // widget's, which differ by the gutter's width.
            return QRect(cursorRect()).translated(viewport()->pos());
        case Qt::ImFont:
            return layout_.font();
        case Qt::ImCursorPosition:
            // Positions are columns of the caret's line, because that line alone is given as the
            // surrounding text.
            return static_cast<int>(caret_.column);
        case Qt::ImAnchorPosition:
            // An anchor in another line has no column in the surrounding text; the caret's stands
            // in for it, as if nothing were selected.
            return static_cast<int>(anchor_.line == caret_.line ? anchor_.column : caret_.column);
        case Qt::ImSurroundingText:
            return shown(text_buffer::Line(buffer_->line(caret_.line)));
        case Qt::ImCurrentSelection:
            return selectedText();
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhMultiLine);
        case Qt::ImMaximumTextLength:
            return QVariant();
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void PlainTextView::mousePressEvent(QMouseEvent* event) {
    const TextPosition at = positionAt(event->position().toPoint());
    if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            // Goes to the place clicked and drops the selection first, so that the text goes in
            // there and replaces nothing.
            moveCaret(at, Move::Keep);
            insertMimeData(clipboard->mimeData(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const TextRange selected = selection();
    selectingWords_ = false;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        moveCaret(at, Move::Extend);
        selectingByMouse_ = true;
    } else if (hasSelection() && selected.from <= at && at < selected.to) {
        // A press on the selection may be the start of a drag, so the selection must stay for now.
        // If no drag follows, mouseReleaseEvent() moves the caret.
        mayDrag_ = true;
        pressedAt_ = event->position().toPoint();
    } else {
        moveCaret(at, Move::Keep);
        selectingByMouse_ = true;
    }
    event->accept();
}

void PlainTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    if (mayDrag_) {
        // A hand that shakes a little during a click starts no drag.
        if ((point - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
        // exec() returns when the drag is over; with the flag cleared, a release after it does not
        // count as a click on the selection.
        mayDrag_ = false;
        auto* drag = new QDrag(this);
        drag->setMimeData(mimeDataOfSelection());
        // The result is not needed: a move within this view is carried out by dropEvent().
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        return;
    }
    if (!selectingByMouse_) return;
    const TextPosition at = positionAt(point);
    if (selectingWords_) {
        const TextRange word = wordAt(at);
        // The word first clicked stays selected whichever way the mouse goes. In "one two three"
        // with "two" (4 to 7) clicked, going to column 1 gives anchor 7 and caret 0; going to
        // column 9 gives anchor 4 and caret 13.
        if (at < wordsFrom_.from) {
            setSelection(wordsFrom_.to, word.from);
        } else {
            setSelection(wordsFrom_.from, std::max(word.to, wordsFrom_.to));
        }
        ensureCursorVisible();
    } else {
        moveCaret(at, Move::Extend);
    }
}

void PlainTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The flag still being set means that no drag began, so it was a plain click on the
        // selection.
        if (mayDrag_) moveCaret(positionAt(event->position().toPoint()), Move::Keep);
        mayDrag_ = false;
        selectingByMouse_ = false;
        // Offered once at the end, not at every step of the mouse.
        offerSelection();
    }
    emit mouseReleased();
}

void PlainTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Qt sends a double click in place of the second press, so for the other buttons it is
        // handled as a press.
        mousePressEvent(event);
        return;
    }
    wordsFrom_ = wordAt(positionAt(event->position().toPoint()));
    setSelection(wordsFrom_.from, wordsFrom_.to);
    // From here until the next press, moving the mouse selects by whole words, starting from
    // wordsFrom_.
    selectingWords_ = true;
    selectingByMouse_ = true;
    mayDrag_ = false;
    offerSelection();
    event->accept();
}

// Ctrl and the wheel zoom, as the desktop's other editors do: the control's users decide the
// size. A touchpad's small turns add up to notches.
void PlainTextView::wheelEvent(QWheelEvent* event) {
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        // Turning the wheel away from the user gives a positive angle and scrolls up: one notch of
        // 120 at 3 lines per notch makes -3 rows.
        const int rows = -event->angleDelta().y() * QApplication::wheelScrollLines() /
                         QWheelEvent::DefaultDeltasPerStep;
        if (rows != 0) scrollRows(rows);
        // Wrapped text has nothing to the side.
        if (event->angleDelta().x() != 0 && !layout_.wraps()) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                            event->angleDelta().x());
        }
        event->accept();
        return;
    }
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    // What does not fill a notch is kept for the next event: three turns of 50 make 150, which is
    // one notch with 30 left over.
    wheelAngle_ += event->angleDelta().y();
    const int notches = wheelAngle_ / kNotch;
    wheelAngle_ -= notches * kNotch;
    // The zoom is not changed here; whoever listens calls setZoom().
    if (notches != 0) emit zoomWheeled(notches);
    event->accept();
}

// A file from a file manager opens rather than entering as its path; of anything else only
// its plain text enters.
void PlainTextView::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty() || event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PlainTextView::dragMoveEvent(QDragMoveEvent* event) {
    // A file is opened and not put into the text, so no drop caret is shown for it.
    if (!droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // paintEvent() draws a second caret here; the real caret and the selection stay as they are
    // until the drop.
    dropCaret_ = positionAt(event->position().toPoint());
    viewport()->update();
    event->acceptProposedAction();
}

void PlainTextView::dragLeaveEvent(QDragLeaveEvent* event) {
    dropCaret_.reset();
    viewport()->update();
    event->accept();
}

// Text moved within the view is one step: put where it is dropped, taken from where it was.
void PlainTextView::dropEvent(QDropEvent* event) {
    dropCaret_.reset();
    const QString file = droppedFile(event->mimeData());
    if (!file.isEmpty()) {
        event->acceptProposedAction();
        emit fileDropped(file);
        return;
    }
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const TextPosition at = positionAt(event->position().toPoint());
    const TextRange moved = selection();
    // A copy within the view, or text from elsewhere, has nothing to take away and is simply put
    // in.
    const bool within = event->source() == this && event->dropAction() == Qt::MoveAction;
    // Dropped onto itself, its two ends included, the text would end up where it is.
    if (within && moved.from <= at && at <= moved.to) {
        event->ignore();
        viewport()->update();
        return;
    }
    // Measured before the first edit, while both ends still mean the same places.
    const long movedUnits = buffer_->offsetOf(moved.to) - buffer_->offsetOf(moved.from);
    // The ways out for nothing to do all lie above, so each step begun here is also ended.
    beginStep();
    // Put in first and taken out second, since the earlier range is not moved by an insertion
    // behind it. Moving "ab" in "abcdef" to column 4 gives "abcdabef" with the caret at 6; 6 - 2 =
    // 4 is where it belongs once the first "ab" is gone, in "cdabef".
    if (within && moved.to <= at) {
        setSelection(at, at);
        insertText(event->mimeData()->text());
        const long end = position() - movedUnits;
        setSelection(moved.from, moved.to);
        insertText(QString());
        setSelection(end, end);
    } else {
        // Dropped before its old place, the text is taken out first, which leaves the earlier drop
        // place valid.
        if (within) {
            setSelection(moved.from, moved.to);
            insertText(QString());
        }
        // Drops any selection, so that a copy or text from elsewhere replaces nothing.
        setSelection(at, at);
        insertMimeData(event->mimeData());
    }
    endStep();
    event->accept();
}

}  // namespace kestrelle::platform::qt
