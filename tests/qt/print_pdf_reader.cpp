// SPDX-License-Identifier: MIT
#include "print_pdf_reader.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace kestrelle::qt_testing {

// Runs pdftotext with -bbox, which writes every word with its box as HTML, and picks the page and
// word tags out of that with one regular expression. A page tag raises the page count and a word
// takes the count reached so far as its page number, so the matches have to be walked in order. If
// the tool fails or needs more than 30 seconds, the test is marked as failed and an empty PdfText
// with 0 pages is returned.
PdfText readPdf(const QString& path) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", path, "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << path.toStdString();
        return {};
    }
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression element(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    PdfText found;
    for (const QRegularExpressionMatch& match : element.globalMatch(html)) {
        if (match.captured(0) == "<page ") {
            ++found.pages;
        } else {
            found.words.push_back(
                PdfWord{found.pages, match.captured(5), match.captured(1).toDouble(),
                        match.captured(2).toDouble(), match.captured(3).toDouble(),
                        match.captured(4).toDouble()});
        }
    }
    return found;
}

}  // namespace kestrelle::qt_testing
