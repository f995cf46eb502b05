#include "platform/qt/page_formatter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace kestrelle::platform::qt {

namespace {

// The layout's own copy, so that the control's document and its layout for the screen stay
// untouched: the printer measures text with its own metrics.
std::unique_ptr<QTextDocument> copyForPrinter(const QTextDocument& source, QPaintDevice& printer,
                                              qreal lineWidth) {
    std::unique_ptr<QTextDocument> copy(source.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setUndoRedoEnabled(false);
    // The text starts at the page's margin, not inside a border of its own.
    copy->setDocumentMargin(0);
    // A word longer than the line is broken rather than cut off at the page's edge.
    QTextOption wrapping = copy->defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy->setDefaultTextOption(wrapping);
    copy->setTextWidth(lineWidth);
    return copy;
}

// Where a block's lines are, laid out up to it first: the layout works lazily, front to back.
QTextLayout& laidOut(const QTextDocument& document, const QTextBlock& block) {
    document.documentLayout()->blockBoundingRect(block);
    return *block.layout();
}

}  // namespace

PageFormatter::Positions::Positions(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            pairsAsCharacter_.push_back(static_cast<long>(i) -
                                        static_cast<long>(pairsInDocument_.size()));
            pairsInDocument_.push_back(static_cast<int>(i));
            ++i;
        }
    }
}

int PageFormatter::Positions::inDocument(long character) const {
    const auto pairsBefore =
        std::lower_bound(pairsAsCharacter_.begin(), pairsAsCharacter_.end(), character) -
        pairsAsCharacter_.begin();
    return static_cast<int>(character + pairsBefore);
}

long PageFormatter::Positions::character(int inDocument) const {
    const auto pairsBefore =
        std::lower_bound(pairsInDocument_.begin(), pairsInDocument_.end(), inDocument) -
        pairsInDocument_.begin();
    return static_cast<long>(inDocument - pairsBefore);
}

PageFormatter::PageFormatter(const QTextDocument& source, QPaintDevice& printer, qreal lineWidth)
    : source_(&source),
      sourceRevision_(source.revision()),
      lineWidth_(lineWidth),
      layout_(copyForPrinter(source, printer, lineWidth)),
      positions_(layout_->toRawText()),
      textLength_(layout_->characterCount() - 1) {}

PageFormatter::~PageFormatter() = default;

bool PageFormatter::laidOutFor(const QTextDocument& source, qreal lineWidth) const {
    return &source == source_ && source.revision() == sourceRevision_ && lineWidth == lineWidth_;
}

long PageFormatter::formatPage(long first, long end, const QRectF& area, const QRectF& page,
                               QPainter* painter) {
    const int start = positions_.inDocument(std::max(first, 0L));
    const int stop = end < 0 ? textLength_ : std::min(positions_.inDocument(end), textLength_);
    if (start >= stop) return first;

    QTextBlock block = layout_->findBlock(start);
    QTextLayout* lines = &laidOut(*layout_, block);
    int line = std::max(lines->lineForTextPosition(start - block.position()).lineNumber(), 0);
    qreal top = -1;  // of the first line taken
    qreal bottom = -1;
    int next = stop;
    while (block.isValid()) {
        if (line >= lines->lineCount()) {  // a hidden block has no lines
            block = block.next();
            if (block.isValid()) lines = &laidOut(*layout_, block);
            line = 0;
            continue;
        }
        const QTextLine taken = lines->lineAt(line);
        const int lineStart = block.position() + taken.textStart();
        const qreal lineTop = lines->position().y() + taken.y();
        if (top < 0) top = lineTop;
        const qreal lineBottom = lineTop + taken.height();
        if (lineStart >= stop || lineBottom - top > area.height()) {
            next = lineStart;
            break;
        }
        bottom = lineBottom;
        ++line;
    }
    if (painter != nullptr && bottom > top) draw(*painter, area, page, top, bottom);
    return positions_.character(next);
}

// Lines from `top` to `bottom` of the layout at the top of `area`. The clip keeps the lines
// above and below, which belong to other pages, off this one.
void PageFormatter::draw(QPainter& painter, const QRectF& area, const QRectF& page, qreal top,
                         qreal bottom) const {
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(page.left() - area.left(), top, page.width(), bottom - top);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.save();
    painter.translate(area.left(), area.top() - top);
    painter.setClipRect(context.clip);
    layout_->documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace kestrelle::platform::qt
