// SPDX-License-Identifier: MIT
// Prints documents of about 250, 500 and 1,000 Letter pages to PDF through PrintDocument over
// the Qt platform (the document control's page formatting), and compares in the same run with
// a bare QTextDocument::print of the same text in the same font, at the same page size and
// margins. Each measurement runs in a process of its own, so that its memory is its own.
//   print_document                            (run it offscreen or under an X server)
//   print_document measure <way> <pages>      one measurement; <way>: kestrelle or bare
// Goals (exit 1 when one is missed): 1,000 pages at most 2.2 x the time of 500; each size at
// most 1.5 x the bare print's time; the memory that printing adds, over the document already
// loaded, at most 1.5 x what the bare print adds (which is its own copy of the document laid
// out for the printer) and at most 2.2 x from 500 to 1,000 pages.

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "printing/PrintSupport.h"
#include "process_status.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kestrelle::platform;

constexpr int kPageSizes[] = {250, 500, 1000};
constexpr int kLinesPerPage = 56;  // Courier New 10 inside one-inch margins on Letter paper
constexpr int kMargin = 1440;      // twips: one inch
// QTextDocument::print puts 2 cm of its own inside the printer's margins.
constexpr double kBareMarginMillimetres = 25.4 - 20;
constexpr int kRounds = 3;
constexpr double kLinearGoal = 2.2;
constexpr double kBareGoal = 1.5;
constexpr double kMemoryGoal = 1.5;

struct Measurement {
    double printMs = 0;
    long addedKiB = 0;  // the peak while printing over what the loaded document held
    int pages = 0;
};

std::string documentText(int pages) {
    std::string text;
    char line[96];
    for (int i = 1; i <= pages * kLinesPerPage; ++i) {
        std::snprintf(line, sizeof line, "%07d The quick brown fox jumps over the lazy dog.\n", i);
        text += line;
    }
    return text;
}

// The peak memory is counted afresh from here.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

int pdfPages(const QString& path) {
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = pdf.readAll();
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") +
                            bytes.count("/Type /Page/"));
}

Measurement printThroughTheControl(const std::string& text, const QString& pdf) {
    qt::QtPlatform platform;
    std::unique_ptr<MainWindow> main = platform.loadMainWindow({});
    ControlSpec control;
    control.kind = ControlKind::RichText;
    control.name = "RichTextBox1";
    FormSpec form;
    form.name = "RTFPrint";
    form.controls = {control};
    std::unique_ptr<Window> window = platform.loadWindow(form);
    RichTextBox& document = window->richTextBox("RichTextBox1");
    document.setSelFontName("Courier New");
    document.setSelFontSize(10);
    document.setSelText(text);
    QPrinter& device = platform.printer().device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(pdf);
    device.setPageSize(QPageSize(QPageSize::Letter));

    const long loadedKiB = kestrelle::bench::statusKiB("VmRSS:");
    resetPeak();
    const Clock::time_point start = Clock::now();
    kestrelle::printing::PrintDocument(platform.printer(), document, kMargin, kMargin, kMargin,
                                       kMargin);
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            kestrelle::bench::statusKiB("VmHWM:") - loadedKiB};
}

Measurement printBare(const std::string& text, const QString& pdf) {
    QTextDocument document;
    document.setDefaultFont(QFont("Courier New", 10));
    document.setPlainText(QString::fromStdString(text));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const double margin = kBareMarginMillimetres;
    printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);

    const long loadedKiB = kestrelle::bench::statusKiB("VmRSS:");
    resetPeak();
    const Clock::time_point start = Clock::now();
    document.print(&printer);
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            kestrelle::bench::statusKiB("VmHWM:") - loadedKiB};
}

int measure(char** argv) {
    const std::string way = argv[2];
    const int pages = std::stoi(argv[3]);
    int arguments = 1;  // the program's name only: Qt is to take none of ours
    QApplication application(arguments, argv);
    QTemporaryDir folder;
    const QString pdf = folder.filePath("document.pdf");
    const std::string text = documentText(pages);
    Measurement measured = way == "bare" ? printBare(text, pdf) : printThroughTheControl(text, pdf);
    measured.pages = pdfPages(pdf);
    std::printf("%f %ld %d\n", measured.printMs, measured.addedKiB, measured.pages);
    return 0;
}

// One measurement in a process of its own, kRounds times: the best time, the largest memory.
bool measureApart(const std::string& self, const std::string& way, int pages, Measurement& result) {
    result = {1e300, 0, 0};
    for (int round = 0; round < kRounds; ++round) {
        const std::string command = "'" + self + "' measure " + way + " " + std::to_string(pages);
        FILE* child = popen(command.c_str(), "r");
        Measurement measured;
        const bool read = child != nullptr && std::fscanf(child, "%lf %ld %d", &measured.printMs,
                                                          &measured.addedKiB, &measured.pages) == 3;
        if (child != nullptr) pclose(child);
        if (!read) {
            std::fprintf(stderr, "print_document: the measurement %s failed\n", command.c_str());
            return false;
        }
        result.printMs = std::min(result.printMs, measured.printMs);
        result.addedKiB = std::max(result.addedKiB, measured.addedKiB);
        result.pages = measured.pages;
    }
    return true;
}

bool check(bool met, const char* goal) {
    std::printf("  %-70s %s\n", goal, met ? "met" : "MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "measure") {
        return measure(argv);
    }
    const std::string self = argv[0];
    std::vector<Measurement> ours;
    std::vector<Measurement> bare;
    std::printf("%8s %8s %12s %12s %8s %14s %14s\n", "pages", "bare", "kestrelle ms", "bare ms",
                "ratio", "kestrelle KiB", "bare KiB");
    for (int pages : kPageSizes) {
        Measurement control;
        Measurement baseline;
        if (!measureApart(self, "kestrelle", pages, control) ||
            !measureApart(self, "bare", pages, baseline)) {
            return 1;
        }
        std::printf("%8d %8d %12.0f %12.0f %8.2f %14ld %14ld\n", control.pages, baseline.pages,
                    control.printMs, baseline.printMs, control.printMs / baseline.printMs,
                    control.addedKiB, baseline.addedKiB);
        ours.push_back(control);
        bare.push_back(baseline);
    }
    bool met = true;
    met &= check(ours[2].printMs <= kLinearGoal * ours[1].printMs,
                 "time: 1,000 pages at most 2.2 x 500 pages");
    for (std::size_t i = 0; i < ours.size(); ++i) {
        met &= check(
            ours[i].printMs <= kBareGoal * bare[i].printMs,
            ("time: " + std::to_string(kPageSizes[i]) + " pages at most 1.5 x QTextDocument::print")
                .c_str());
        met &= check(ours[i].addedKiB <= kMemoryGoal * bare[i].addedKiB,
                     ("memory: " + std::to_string(kPageSizes[i]) +
                      " pages adds at most 1.5 x what QTextDocument::print adds")
                         .c_str());
    }
    met &= check(ours[2].addedKiB <= kLinearGoal * ours[1].addedKiB,
                 "memory: 1,000 pages adds at most 2.2 x what 500 pages add");
    // QTextDocument::print lays its margins out its own way: the page counts may differ a little.
    for (std::size_t i = 0; i < ours.size(); ++i) {
        met &= check(
            std::abs(ours[i].pages - bare[i].pages) * 100 <= bare[i].pages,
            ("pages: " + std::to_string(kPageSizes[i]) + " within 1% of the bare print's").c_str());
    }
    return met ? 0 : 1;
}
