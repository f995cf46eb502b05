// SPDX-License-Identifier: MIT
#include "platform/qt/rich_text_document.h"

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QScrollBar>
#include <QString>
#include <QTextCursor>
#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/qt/twips.h"
#include "text/utf8.h"

namespace kestrelle::platform::qt {

namespace {

// Turns paragraphs of the text model into a Qt document, and estimates from fonts alone how tall
// such a document will be. RichTextWriter clears the document and opens one edit when made, add()
// appends a paragraph through a cache of converted formats, and the destructor closes the edit.
// RichTextHeight sums its estimate paragraph by paragraph, for a line width such as
// richLayoutWidth gives. Both get their character formats from toCharFormat, so the estimate
// measures the fonts that the writer sets.
Qt::Alignment toQtAlignment(text::Alignment alignment) {
    switch (alignment) {
        case text::Alignment::Centre:
            return Qt::AlignHCenter;
        case text::Alignment::Right:
            return Qt::AlignRight;
        case text::Alignment::Justify:
            return Qt::AlignJustify;
        // Left leaves the switch for the return after it, which a value outside the enumerators
        // reaches too.
        case text::Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat::VerticalAlignment toQtVerticalAlignment(text::VerticalPosition position) {
    switch (position) {
        case text::VerticalPosition::Superscript:
            return QTextCharFormat::AlignSuperScript;
        case text::VerticalPosition::Subscript:
            return QTextCharFormat::AlignSubScript;
        case text::VerticalPosition::Baseline:
            break;
    }
    return QTextCharFormat::AlignNormal;
}

}  // namespace

// Each distinct format converted once: a document has few, and Qt finds a format it already
// holds faster when it is the same object, whose hash is kept. The model's own equality tells
// formats apart, so that a format never stands for another.
class RichTextWriter::ConvertedFormats {
public:
    // The reference stays good while more formats are added, since an unordered_map does not move
    // its elements when it grows.
    const QTextCharFormat& of(const text::CharacterFormat& format) {
        return convertedOnce(characterFormats_, format, toCharFormat);
    }
    const QTextBlockFormat& of(const text::ParagraphFormat& format) {
        return convertedOnce(paragraphFormats_, format, toBlockFormat);
    }

private:
    struct Hash {
        // A missing colour hashes like colour 0: the two merely share a bucket, and equality still
        // decides. A field hashed here must count in that equality too, or equal formats could be
        // converted twice.
        std::size_t operator()(const text::CharacterFormat& format) const {
            return qHashMulti(0, QByteArrayView(format.fontFamily), format.pointSize, format.bold,
                              format.italic, format.underline, format.strike,
                              static_cast<int>(format.position), format.colour.value_or(0));
        }
        std::size_t operator()(const text::ParagraphFormat& format) const {
            return qHashMulti(0, static_cast<int>(format.alignment), format.leftIndentTwips,
                              format.rightIndentTwips, format.firstLineIndentTwips);
        }
    };
    template <typename Format, typename QtFormat>
    using Converted = std::unordered_map<Format, QtFormat, Hash>;

    template <typename Format, typename QtFormat>
    static const QtFormat& convertedOnce(Converted<Format, QtFormat>& converted,
                                         const Format& format, QtFormat (*convert)(const Format&)) {
        // Runs in formats A, B and A call convert twice; the third finds its entry here.
        auto found = converted.find(format);
        if (found == converted.end()) {
            found = converted.emplace(format, convert(format)).first;
        }
        return found->second;
    }

    Converted<text::CharacterFormat, QTextCharFormat> characterFormats_;
    Converted<text::ParagraphFormat, QTextBlockFormat> paragraphFormats_;
};

int richLayoutWidth(const QTextEdit& view, int shownWidth) {
    switch (view.lineWrapMode()) {
        case QTextEdit::FixedPixelWidth:
            return view.lineWrapColumnOrWidth();
        // Dividing by so large a width in RichTextHeight::add leaves next to nothing for wrapping,
        // so there the line breaks alone count.
        case QTextEdit::NoWrap:
            return std::numeric_limits<int>::max();
        case QTextEdit::FixedColumnWidth:
        case QTextEdit::WidgetWidth:
            break;
    }
    // A text tall enough to matter has the vertical scroll bar beside it.
    const int scrollBar = view.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0
                              : view.verticalScrollBar()->sizeHint().width();
    // The frame is taken off on both sides: 800 pixels shown, a frame of 1 and a scroll bar of 16
    // leave 782.
    return shownWidth - 2 * view.frameWidth() - scrollBar;
}

QTextCharFormat toCharFormat(const text::CharacterFormat& format) {
    QTextCharFormat qtFormat;
    // Without a family set, the text takes the one of the document's default font.
    if (!format.fontFamily.empty()) {
        qtFormat.setFontFamilies({QString::fromStdString(format.fontFamily)});
    }
    qtFormat.setFontPointSize(format.pointSize);
    qtFormat.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    qtFormat.setFontItalic(format.italic);
    qtFormat.setFontUnderline(format.underline);
    qtFormat.setFontStrikeOut(format.strike);
    qtFormat.setVerticalAlignment(toQtVerticalAlignment(format.position));
    // Without a colour the foreground stays unset, and the text follows the view's palette.
    if (format.colour) qtFormat.setForeground(QColor(static_cast<QRgb>(*format.colour)));
    return qtFormat;
}

QTextBlockFormat toBlockFormat(const text::ParagraphFormat& format) {
    QTextBlockFormat qtFormat;
    qtFormat.setAlignment(toQtAlignment(format.alignment));
    qtFormat.setLeftMargin(toPixels(format.leftIndentTwips));
    qtFormat.setRightMargin(toPixels(format.rightIndentTwips));
    // Counted from the left margin: indents of 720 twips and 360 for the first line start that
    // line at 1080 twips, 72 pixels at 96 to the inch.
    qtFormat.setTextIndent(toPixels(format.firstLineIndentTwips));
    return qtFormat;
}

// Measured once for each font: formats that differ in colour or underline alone share one.
const RichTextHeight::Measures& RichTextHeight::measuresOf(const text::CharacterFormat& format) {
    // Strike and vertical position are left out of the key as well, so formats that differ only
    // there also share the measures of whichever came first.
    Font font{format.fontFamily, format.pointSize, format.bold, format.italic};
    auto found = measures_.find(font);
    if (found == measures_.end()) {
        const QFontMetricsF metrics(toCharFormat(format).font());
        found = measures_
                    .emplace(std::move(font),
                             Measures{metrics.lineSpacing(), metrics.averageCharWidth()})
                    .first;
    }
    return found->second;
}

// Each line break and each line's width of text wrapped, at the paragraph's tallest font.
void RichTextHeight::add(const text::Paragraph& paragraph) {
    // Starting from the first run's font, or the default one, gives a paragraph without runs the
    // height of one line.
    double lineSpacing = measuresOf(paragraph.runs.empty() ? text::CharacterFormat{}
                                                           : *paragraph.runs.front().format)
                             .lineSpacing;
    double width = 0;
    std::size_t lines = 1;
    for (const text::Run& run : paragraph.runs) {
        const Measures& measures = measuresOf(*run.format);
        lineSpacing = std::max(lineSpacing, measures.lineSpacing);
        // Counted in code points, as bytes would count an accented letter twice. The width runs on
        // across line separators, which add whole lines below.
        width += static_cast<double>(text::countCodePoints(run.text)) * measures.characterWidth;
        for (auto at = run.text.find(text::kLineSeparatorUtf8); at != std::string::npos;
             at = run.text.find(text::kLineSeparatorUtf8, at + 1)) {
            ++lines;
        }
    }
    pixels_ += (static_cast<double>(lines) + width / lineWidth_) * lineSpacing;
}

RichTextWriter::RichTextWriter(QTextDocument& document)
    : formats_(std::make_unique<ConvertedFormats>()), cursor_(&document) {
    // A cleared document still holds one empty block, which the first add() fills.
    document.clear();
    cursor_.beginEditBlock();
}

RichTextWriter::~RichTextWriter() {
    // Qt holds back layout and change signals until the edit ends, so the writer has to go before
    // the document's new size is asked for.
    cursor_.endEditBlock();
}

void RichTextWriter::add(const text::Paragraph& paragraph) {
    // An empty paragraph still takes its height from a character format: the first run's, or
    // the default one.
    const QTextCharFormat& blockCharFormat = formats_->of(
        paragraph.runs.empty() ? text::CharacterFormat{} : *paragraph.runs.front().format);
    const QTextBlockFormat& blockFormat = formats_->of(paragraph.format);
    if (first_) {
        // Inserting a block here would leave an empty paragraph at the top: three paragraphs need
        // only two insertions.
        cursor_.setBlockFormat(blockFormat);
        cursor_.setBlockCharFormat(blockCharFormat);
        first_ = false;
    } else {
        cursor_.insertBlock(blockFormat, blockCharFormat);
    }
    for (const text::Run& run : paragraph.runs) {
        // The format is given with each run, so none is inherited from the run before. Qt would
        // start a new block at a "\n" in the text, whereas a line separator stays within the
        // paragraph.
        cursor_.insertText(QString::fromStdString(run.text), formats_->of(*run.format));
    }
}

}  // namespace kestrelle::platform::qt
