// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <vector>

namespace kestrelle::qt_testing {

// A word as a reader of a PDF file finds it on a page, in points from the page's top left.
struct PdfWord {
    int page = 0;  // from 1
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct PdfText {
    int pages = 0;
    std::vector<PdfWord> words;  // in reading order
};

// What poppler's pdftotext (poppler-utils) finds in the file; a test failure when it cannot
// read it.
PdfText readPdf(const QString& path);

}  // namespace kestrelle::qt_testing
