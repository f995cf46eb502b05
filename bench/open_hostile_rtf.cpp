// SPDX-License-Identifier: MIT
// Opens hostile RTF files in the document control, as Open does, and measures each until the
// text is shown and the program idle (Qt lays a rich text out from its timers after the call
// returns): one paragraph of 480,000 line breaks, 480,000 paragraphs, 50,000 distinct formats
// and a letter of 100 MiB. Each is compared with its own text as a plain-text file (the same
// lines and characters), opened and measured the same way. Each measurement runs in a process
// of its own, killed after a cap.
//   open_hostile_rtf                            (run it offscreen or under an X server)
//   open_hostile_rtf measure <file>             one measurement
// Goal (exit 1 when one is missed): every RTF shown and idle; one shown as plain text within
// 2 x its text's time. One the rich view shows is reported beside its text, without a goal:
// bench/open_document holds rich text to Qt's own rich-text edit.

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document_window.h"
#include "files/whole_file.h"
#include "idle_clock.h"
#include "platform/qt/document_control.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_platform.h"
#include "support/hostile_rtf.h"
#include "text/decoded_document.h"
#include "text/document.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kestrelle::platform;
namespace test_support = kestrelle::test_support;

constexpr unsigned kCapSeconds = 120;
constexpr double kGoal = 2.0;
constexpr int kRounds = 3;
// A letter as a word processor writes it, bold and coloured words among plain ones.
std::string largeLetter() {
    constexpr std::size_t kBytes = std::size_t{100} << 20;
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}\r\n\\pard\\f0\\fs24 ";
    rtf.reserve(kBytes + 256);
    while (rtf.size() < kBytes) {
        rtf +=
            "Dear \\b reader\\b0 , \\cf2 Kestrelle protects the letter and its lines\\cf0 "
            "\\par\r\n";
    }
    return rtf + "}";
}

// The RTF's text as a plain-text file holds it, paragraphs and line breaks as LFs.
std::string textOf(const std::string& rtf) {
    std::string text;
    bool first = true;
    kestrelle::text::DecodedDocument::fromBytes(rtf).readParagraphs(
        [&](kestrelle::text::Paragraph& paragraph) {
            if (!std::exchange(first, false)) text += '\n';
            kestrelle::text::appendPlainText(text, paragraph);
        });
    return text;
}

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        std::fprintf(stderr, "open_hostile_rtf: cannot write %s\n", qPrintable(path));
        std::exit(64);
    }
}

// The document window as the editor makes it, over the program's platform: the file's bytes
// through the control's TextRTF, then the event loop until idle. Prints the time, the peak
// memory and which view shows the document.
int measure(int argc, char** argv) {
    alarm(kCapSeconds);  // a layout that never settles ends the measurement
    QApplication app(argc, argv);
    kestrelle::bench::DocumentWindow shown;
    RichTextBox& document = shown.document();
    const qt::DocumentControl& documentControl = shown.control();

    const auto start = Clock::now();
    document.setTextRTF(kestrelle::files::readWholeFile(kestrelle::files::systemFiles(), argv[2]));
    const double idleMs = kestrelle::bench::millisecondsToIdle(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%f %ld %d\n", idleMs, usage.ru_maxrss, documentControl.showsPlainText() ? 1 : 0);
    return 0;
}

struct Measurement {
    double idleMs = -1;  // negative: not idle within the cap
    long peakKiB = 0;
    bool plainView = false;
};

Measurement measureOnce(const std::string& self, const QString& path) {
    const std::string command = "'" + self + "' measure '" + path.toStdString() + "'";
    FILE* child = popen(command.c_str(), "r");
    Measurement measured;
    int plain = 0;
    if (child != nullptr &&
        std::fscanf(child, "%lf %ld %d", &measured.idleMs, &measured.peakKiB, &plain) != 3) {
        measured.idleMs = -1;
    }
    measured.plainView = plain != 0;
    if (child != nullptr) pclose(child);
    return measured;
}

// The best of the rounds, taken in turns with the plain text: what the machine does meanwhile
// falls on both alike.
std::pair<Measurement, Measurement> compare(const std::string& self, const QString& rtf,
                                            const QString& text) {
    std::pair<Measurement, Measurement> best;
    for (int round = 0; round < kRounds; ++round) {
        const Measurement rich = measureOnce(self, rtf);
        const Measurement plain = measureOnce(self, text);
        if (rich.idleMs < 0) return {rich, plain};  // one capped run is enough to tell
        if (round == 0 || rich.idleMs < best.first.idleMs) best.first = rich;
        if (round == 0 || plain.idleMs < best.second.idleMs) best.second = plain;
    }
    return best;
}

int compareAll(const std::string& self) {
    const QTemporaryDir folder;
    const struct {
        const char* name;
        std::string (*make)();
    } cases[] = {
        {"480,000 \\line in one paragraph", [] { return test_support::rtfOfLineBreaks(); }},
        {"480,000 \\par", [] { return test_support::rtfOfParagraphs(); }},
        {"50,000 distinct formats", test_support::rtfOfDistinctFormats},
        {"a 100 MiB letter", largeLetter},
    };
    bool met = true;
    int number = 0;
    for (const auto& [name, make] : cases) {
        const QString rtf = folder.filePath(QString("%1.rtf").arg(++number));
        const QString text = folder.filePath(QString("%1.txt").arg(number));
        const std::string bytes = make();
        writeFile(rtf, bytes);
        writeFile(text, textOf(bytes));
        const auto [rich, plain] = compare(self, rtf, text);
        std::printf("%s (%.1f MiB):\n", name, static_cast<double>(bytes.size()) / (1 << 20));
        if (rich.idleMs < 0) {
            std::printf("  RTF: not idle within %u s  MISSED\n", kCapSeconds);
            met = false;
            continue;
        }
        const double ratio = rich.idleMs / plain.idleMs;
        std::printf("  RTF %.0f ms to idle, %ld KiB, in the %s view; its text %.0f ms, %ld KiB\n",
                    rich.idleMs, rich.peakKiB, rich.plainView ? "plain" : "rich", plain.idleMs,
                    plain.peakKiB);
        if (rich.plainView) {
            std::printf("  %-40s %8.2fx  (goal <= %.2fx) %s\n", "time to idle, RTF / its text",
                        ratio, kGoal, ratio <= kGoal ? "ok" : "MISSED");
            met &= ratio <= kGoal;
        } else {
            std::printf("  %-40s %8.2fx  (rich view: no goal here)\n",
                        "time to idle, RTF / its text", ratio);
        }
    }
    return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "measure") {
        return measure(argc, argv);
    }
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "open_hostile_rtf: cannot find its own program file\n");
        return 64;
    }
    return compareAll(self);
}
