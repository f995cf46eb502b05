// SPDX-License-Identifier: MIT
#include "platform/qt/rich_text_document.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCursor>

#include "platform/qt/twips.h"

namespace kestrelle::platform::qt {

namespace {

Qt::Alignment toQtAlignment(rich_text::Alignment alignment) {
    switch (alignment) {
        case rich_text::Alignment::Centre:
            return Qt::AlignHCenter;
        case rich_text::Alignment::Right:
            return Qt::AlignRight;
        case rich_text::Alignment::Justify:
            return Qt::AlignJustify;
        case rich_text::Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat::VerticalAlignment toQtVerticalAlignment(rich_text::VerticalPosition position) {
    switch (position) {
        case rich_text::VerticalPosition::Superscript:
            return QTextCharFormat::AlignSuperScript;
        case rich_text::VerticalPosition::Subscript:
            return QTextCharFormat::AlignSubScript;
        case rich_text::VerticalPosition::Baseline:
            break;
    }
    return QTextCharFormat::AlignNormal;
}

}  // namespace

QTextCharFormat toCharFormat(const rich_text::CharacterFormat& format) {
    QTextCharFormat qtFormat;
    if (!format.fontFamily.empty()) {
        qtFormat.setFontFamilies({QString::fromStdString(format.fontFamily)});
    }
    qtFormat.setFontPointSize(format.pointSize);
    qtFormat.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    qtFormat.setFontItalic(format.italic);
    qtFormat.setFontUnderline(format.underline);
    qtFormat.setFontStrikeOut(format.strike);
    qtFormat.setVerticalAlignment(toQtVerticalAlignment(format.position));
    if (format.colour) qtFormat.setForeground(QColor(static_cast<QRgb>(*format.colour)));
    return qtFormat;
}

QTextBlockFormat toBlockFormat(const rich_text::ParagraphFormat& format) {
    QTextBlockFormat qtFormat;
    qtFormat.setAlignment(toQtAlignment(format.alignment));
    qtFormat.setLeftMargin(toPixels(format.leftIndentTwips));
    qtFormat.setRightMargin(toPixels(format.rightIndentTwips));
    qtFormat.setTextIndent(toPixels(format.firstLineIndentTwips));
    return qtFormat;
}

void showRichText(QTextDocument& document, const rich_text::Document& model) {
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const rich_text::Paragraph& paragraph : model.paragraphs) {
        // An empty paragraph still takes its height from a character format: the first run's,
        // or the default one.
        const QTextCharFormat blockCharFormat = toCharFormat(
            paragraph.runs.empty() ? rich_text::CharacterFormat{} : paragraph.runs.front().format);
        if (first) {
            cursor.setBlockFormat(toBlockFormat(paragraph.format));
            cursor.setBlockCharFormat(blockCharFormat);
            first = false;
        } else {
            cursor.insertBlock(toBlockFormat(paragraph.format), blockCharFormat);
        }
        for (const rich_text::Run& run : paragraph.runs) {
            cursor.insertText(QString::fromStdString(run.text), toCharFormat(run.format));
        }
    }
    cursor.endEditBlock();
}

}  // namespace kestrelle::platform::qt
