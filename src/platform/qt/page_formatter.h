// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

namespace kestrelle::platform::qt {

// The document control's page formatting over QTextDocument. The document is copied and laid
// out once, for the printer's metrics and at the width of the page's text; each page then
// takes the whole lines that fit from a given character on. Positions count characters as
// the seam does (code points, one between paragraphs), whatever UTF-16 makes of them.
class PageFormatter {
public:
    // `lineWidth` in the printer's device pixels.
    PageFormatter(const QTextDocument& source, QPaintDevice& printer, qreal lineWidth);
    ~PageFormatter();
    PageFormatter(const PageFormatter&) = delete;
    PageFormatter& operator=(const PageFormatter&) = delete;

    // Whether this layout was made from that document, unchanged since, at that width.
    bool laidOutFor(const QTextDocument& source, qreal lineWidth) const;

    // Takes the lines from the one that holds `first` on, before the character `end` (-1: to
    // the end of the text), as long as they fit in the height of `area`; gives the position of
    // the first character not taken. With a painter, draws them at the top of `area` (in the
    // painter's coordinates).
    long formatPage(long first, long end, const QRectF& area, QPainter* painter);

private:
    // Characters as the seam counts them, against positions in the document (UTF-16 units).
    class Positions {
    public:
        explicit Positions(const QString& text);
        int inDocument(long character) const;
        long character(int inDocument) const;

    private:
        std::vector<int> pairsInDocument_;    // where each surrogate pair starts, in UTF-16 units
        std::vector<long> pairsAsCharacter_;  // the same, as characters
    };

    static void draw(QPainter& painter, const QRectF& area, qreal top,
                     const std::vector<std::pair<const QTextLayout*, QTextLine>>& lines);
    static void releaseShapes(QPainter& painter, const QTextLayout& layout);

    const QTextDocument* source_;
    int sourceRevision_;
    qreal lineWidth_;
    std::unique_ptr<QTextDocument> layout_;
    Positions positions_;
    int textLength_;  // in the document's units, without the last paragraph's end
};

}  // namespace kestrelle::platform::qt
