// SPDX-License-Identifier: MIT
#include "platform/qt/match_highlight.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <vector>

#include "platform/qt/document_control.h"
#include "platform/qt/readable_colour.h"

namespace kestrelle::platform::qt {

namespace {

// A yellow as the desktop's editors mark what they found, made readable under the view's text.
constexpr QRgb kMarkColour = 0xFFE94F;

// Worked out from the view's current text colour at each marking, so a changed palette takes
// effect the next time the marks are made.
QColor markColour(const QWidget& view) {
    return readableBackgroundColour(QColor::fromRgb(kMarkColour),
                                    view.palette().color(QPalette::Text));
}

// Each line on the screen is searched from its start, where a search of the whole document
// starts in it too, until `last` (a column of the last line shown), the most marks or the time
// for them.
template <typename LineText, typename Mark>
void eachShownMatch(const PlainTextFind& search, long firstLine, long lastLine, long lastColumn,
                    LineText lineText, Mark mark) {
    // The clock is read only between lines: a line once begun is searched to its end, unless the
    // mark limit or the last column stops it.
    QElapsedTimer taken;
    taken.start();
    int marks = 0;
    for (long line = firstLine; line <= lastLine && marks < MatchHighlight::kMostMarks &&
                                taken.elapsed() < MatchHighlight::kLongestMarkingMs;
         ++line) {
        // The rich view's lineText returns a QString by value; this local keeps it alive while the
        // search reads it through a view.
        const auto text = lineText(line);
        search.eachInLine(QStringView(text), 0, [&](long column, long length) {
            // With lastColumn 40, a match starting at 40 on the last line is marked whole, even if
            // it runs out of sight; one starting at 41 ends the search.
            if (line == lastLine && column > lastColumn) return false;
            mark(line, column, length);
            // The 1000th mark returns false, which leaves this line, and the same count then ends
            // the outer loop.
            return ++marks < MatchHighlight::kMostMarks;
        });
    }
}

}  // namespace

MatchHighlight::MatchHighlight(DocumentControl& control) : QObject(&control), control_(control) {
    pending_.setSingleShot(true);
    // An interval of zero fires when control is back in the event loop, so a burst of scroll and
    // text signals costs one marking.
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &MatchHighlight::mark);
    watch(control.plain());
    watch(control.rich());
}

template <typename View>
void MatchHighlight::watch(View& view) {
    const auto follow = [this] { this->follow(); };
    connect(&view, &View::textChanged, this, follow);
    for (QScrollBar* bar : {view.verticalScrollBar(), view.horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, follow);
        // A new layout can change the scroll range, and with it the lines in view, while the bar's
        // value stays the same.
        connect(bar, &QScrollBar::rangeChanged, this, follow);
    }
    // A taller viewport shows more lines without any scrolling, so its resizing has to be watched
    // too.
    view.viewport()->installEventFilter(this);
}

bool MatchHighlight::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) follow();
    // The event is only observed: the base class returns false, and the viewport still handles it.
    return QObject::eventFilter(watched, event);
}

void MatchHighlight::show(const QString& text, const FindOptions& options) {
    search_.reset();
    // The syntax check applies to regular expressions only: "(" is searched for as plain text, but
    // as an expression it leaves search_ empty.
    if (!text.isEmpty() && (!options.regularExpression || QRegularExpression(text).isValid())) {
        search_.emplace(text, options);
    }
    // Needed with no search as well, since the next marking is what clears the old marks.
    follow();
}

void MatchHighlight::follow() {
    if (!pending_.isActive()) pending_.start();
}

void MatchHighlight::mark() {
    // Both views are handled each time: the one not shown gets an empty list, so no stale marks
    // are left when the control switches back to it.
    markPlain();
    markRich();
}

void MatchHighlight::markPlain() {
    PlainTextView& view = control_.plain();
    std::vector<text_buffer::TextRange> marks;
    if (search_ && control_.showsPlainText()) {
        const text_buffer::TextBuffer& buffer = view.buffer();
        const text_buffer::TextPosition last =
            buffer.positionOf(view.offsetAt(view.viewport()->rect().bottomRight()));
        const auto lineText = [&buffer](long line) {
            const std::u16string_view text = buffer.line(line);
            return QStringView(text.data(), static_cast<qsizetype>(text.size()));
        };
        eachShownMatch(*search_, view.topLine(), last.line, last.column, lineText,
                       [&](long line, long column, long length) {
                           marks.push_back({{line, column}, {line, column + length}});
                       });
    }
    view.setMarks(std::move(marks), markColour(view));
}

void MatchHighlight::markRich() {
    RichDocumentEdit& view = control_.rich();
    QList<QTextEdit::ExtraSelection> marks;
    if (search_ && !control_.showsPlainText()) {
        const QRect area = view.viewport()->rect();
        const QTextCursor first = view.cursorForPosition(area.topLeft());
        const QTextCursor last = view.cursorForPosition(area.bottomRight());
        const QTextDocument& document = *view.document();
        QTextCharFormat format;
        format.setBackground(markColour(view));
        const auto blockText = [&document](long line) {
            return document.findBlockByNumber(static_cast<int>(line)).text();
        };
        eachShownMatch(*search_, first.blockNumber(), last.blockNumber(), last.positionInBlock(),
                       blockText, [&](long line, long column, long length) {
                           const QTextBlock block =
                               document.findBlockByNumber(static_cast<int>(line));
                           QTextCursor match(block);
                           // Match columns count from the block's start, cursor positions from the
                           // document's: in a block at 120, column 5 and length 3 select 125 to
                           // 128.
                           match.setPosition(block.position() + static_cast<int>(column));
                           match.setPosition(block.position() + static_cast<int>(column + length),
                                             QTextCursor::KeepAnchor);
                           marks.push_back({match, format});
                       });
    }
    // This replaces the whole list, so an empty one removes the marks. Extra selections leave the
    // document itself unchanged, so they raise no textChanged that would start another marking.
    view.setExtraSelections(marks);
}

}  // namespace kestrelle::platform::qt
