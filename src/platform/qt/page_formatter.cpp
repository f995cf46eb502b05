// SPDX-License-Identifier: MIT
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

long PageFormatter::formatPage(long first, long end, const QRectF& area, QPainter* painter) {
    const int start = positions_.inDocument(std::max(first, 0L));
    const int stop = end < 0 ? textLength_ : std::min(positions_.inDocument(end), textLength_);
    if (start >= stop) return first;

    QTextBlock block = layout_->findBlock(start);
    QTextLayout* lines = &laidOut(*layout_, block);
    int line = std::max(lines->lineForTextPosition(start - block.position()).lineNumber(), 0);
    std::vector<std::pair<const QTextLayout*, QTextLine>> taken;
    qreal top = 0;  // of the first line taken
    int next = stop;
    while (block.isValid()) {
        if (line >= lines->lineCount()) {  // a hidden block has no lines
            block = block.next();
            if (block.isValid()) lines = &laidOut(*layout_, block);
            line = 0;
            continue;
        }
        const QTextLine candidate = lines->lineAt(line);
        const int lineStart = block.position() + candidate.textStart();
        const qreal lineTop = lines->position().y() + candidate.y();
        if (taken.empty()) top = lineTop;
        if (lineStart >= stop || lineTop + candidate.height() - top > area.height()) {
            next = lineStart;
            break;
        }
        taken.emplace_back(lines, candidate);
        ++line;
    }
    if (painter != nullptr) draw(*painter, area, top, taken);
    return positions_.character(next);
}

// Line by line: a whole layout, or the whole document's, would also draw the line above the
// ones asked for, into the page's file if not onto its paper.
void PageFormatter::draw(QPainter& painter, const QRectF& area, qreal top,
                         const std::vector<std::pair<const QTextLayout*, QTextLine>>& lines) {
    painter.save();
    painter.translate(area.left(), area.top() - top);
    painter.setPen(Qt::black);  // for text of no colour of its own
    const QTextLayout* previous = nullptr;
    for (const auto& [layout, line] : lines) {
        line.draw(&painter, layout->position());
        if (previous != nullptr && previous != layout) releaseShapes(painter, *previous);
        previous = layout;
    }
    if (previous != nullptr) releaseShapes(painter, *previous);
    painter.restore();
}

// Drawing a line shapes its paragraph's text and keeps the shapes, which would pile up page
// after page. Drawing the whole paragraph lets them go; asked to draw only above its first
// line, it draws nothing.
void PageFormatter::releaseShapes(QPainter& painter, const QTextLayout& layout) {
    const QPointF above = layout.position() - QPointF(0, 2);
    layout.draw(&painter, QPointF(), {}, QRectF(above, QSizeF(1, 1)));
}

}  // namespace kestrelle::platform::qt
