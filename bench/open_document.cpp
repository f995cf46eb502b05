// SPDX-License-Identifier: MIT
// Opens text files of 1, 20 and 50 MiB and a 5 MiB RTF file through the editor's reading path
// (whole-file read, then the document control's TextRTF) into the real control, wrapped at the
// printer line width, and compares in the same run with a bare QPlainTextEdit::setPlainText of
// the same text in the same font, wrapped at the same width; and an RTF file of about the same size
// that is one paragraph of 480,000 line breaks against the 5 MiB one. Then types at the end of
// the 20 MiB document, and, for the record, of a document that is one 1 MiB line. Each
// measurement runs in a process of its own, so that each peak memory is its own.
//   open_document                              (run it offscreen or under an X server)
//   open_document measure <way> <file>         one measurement; <way>: bare, bare-rich (Qt's
//                                              rich-text edit), control, typing (the control),
//                                              program (the whole program)
// Goals (exit 1 when one is missed): text at most 1.3 x the bare widget's time, RTF at most
// 2 x its text in a bare rich-text edit, the line breaks at most 2 x the 5 MiB RTF, peak memory
// at most 1.5 x the bare widget's, and a typed character shown within 16 ms at the end of the
// 20 MiB document (median of 50 keystrokes).

#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "editor/frmMain.h"
#include "files/whole_file.h"
#include "platform/qt/document_control.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kestrelle::platform;

constexpr int kLineWidthTwips = 9360;        // Letter paper less one-inch margins
constexpr double kControlFontPoints = 8.25;  // the document control's own font
constexpr int kKeystrokes = 50;
constexpr int kRounds = 5;
constexpr double kTextGoal = 1.3;
constexpr double kRichTextGoal = 2.0;
constexpr double kMemoryGoal = 1.5;
constexpr double kKeystrokeGoalMs = 16;

struct Trial {
    std::string way;
    QString path;
};

struct Measurement {
    double loadMs = 0;
    double keystrokeMs = 0;
    long peakKiB = 0;
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int lineWidthPixels() {
    return qRound(kLineWidthTwips * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 1440);
}

// Words of a letter, some with a character beyond ASCII, in lines ending in CR LF.
std::string someText(std::size_t bytes, bool oneLine) {
    static const char* const words[] = {"Kestrelle", "protects", "the",  "letter", "caf\xC3\xA9",
                                        "and",       "its",      "text", "lines",  "na\xC3\xAFve"};
    std::mt19937 random(7);
    std::string text;
    text.reserve(bytes + 16);
    std::size_t lineLength = 0;
    while (text.size() < bytes) {
        text += words[random() % std::size(words)];
        lineLength += 8;
        if (!oneLine && lineLength > 70) {
            text += "\r\n";
            lineLength = 0;
        } else {
            text += ' ';
        }
    }
    return text;
}

// The same kind of letter as a word processor writes it, bold and coloured words among plain
// ones; `plain` receives its text as a text file would hold it.
std::string someRichText(std::size_t bytes, std::string& plain) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}\r\n\\pard\\f0\\fs24 ";
    const std::string line = someText(60, true);
    while (rtf.size() < bytes) {
        rtf += "Dear \\b reader\\b0 , \\cf2 " + line + "\\cf0 \\par\r\n";
        plain += "Dear reader, " + line + "\r\n";
    }
    rtf += "}";
    return rtf;
}

// One paragraph of short lines ended by \line, as many as Qt 6.4's layout hangs on when they
// reach it as one paragraph.
std::string lineBreaksRichText() {
    constexpr std::size_t kLineBreaks = 480'000;
    std::string rtf = "{\\rtf1\\ansi\\pard ";
    for (std::size_t i = 0; i < kLineBreaks; ++i) rtf += "line\\line ";
    return rtf + "end}";
}

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        std::fprintf(stderr, "open_document: cannot write %s\n", qPrintable(path));
        std::exit(64);
    }
}

// The median time from a key press to the typed character painted on the screen.
template <typename View>
double typeAtTheEnd(View& edit) {
    edit.moveCursor(QTextCursor::End);
    QApplication::processEvents();
    const int charactersBefore = edit.document()->characterCount();
    std::vector<double> times;
    for (int i = 0; i < kKeystrokes; ++i) {
        const auto start = Clock::now();
        QTest::keyClick(&edit, Qt::Key_X);
        QApplication::processEvents();
        edit.viewport()->repaint();
        times.push_back(millisecondsSince(start));
    }
    if (edit.document()->characterCount() != charactersBefore + kKeystrokes) {
        std::fprintf(stderr, "open_document: the typed characters did not arrive\n");
        std::exit(1);
    }
    std::nth_element(times.begin(), times.begin() + kKeystrokes / 2, times.end());
    return times[kKeystrokes / 2];
}

// Qt's own edit of the kind the control shows that text in, with nothing of ours: the plain
// view for plain text, the rich view for the text of an RTF file.
template <typename Edit>
Measurement measureBare(const std::string& path) {
    Edit edit;
    edit.setFont(qt::msSansSerif(kControlFontPoints));
    if constexpr (std::is_same_v<Edit, QPlainTextEdit>) {
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit.resize(lineWidthPixels() + 2 * edit.frameWidth() +
                        edit.verticalScrollBar()->sizeHint().width(),
                    700);
    } else {
        edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
        edit.setLineWrapColumnOrWidth(lineWidthPixels());
        edit.resize(1000, 700);
    }
    edit.show();
    QApplication::processEvents();
    const auto start = Clock::now();
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    edit.setPlainText(QString::fromUtf8(file.readAll()));
    edit.viewport()->repaint();
    return {.loadMs = millisecondsSince(start)};
}

// The document window as the editor makes it, over the program's platform.
Measurement measureControl(const std::string& path, bool typing) {
    qt::QtPlatform platform;
    MainWindowSpec mainDesign;
    mainDesign.caption = "Kestrelle";
    const std::unique_ptr<MainWindow> main = platform.loadMainWindow(mainDesign);
    FormSpec design;
    design.name = "RTFPrint";
    design.size = {kLineWidthTwips + 200, 10000};
    design.border = BorderStyle::None;
    ControlSpec control;
    control.kind = ControlKind::RichText;
    control.name = "RichTextBox1";
    control.place = {0, 0, 15000, 10000};
    design.controls = {control};
    const std::unique_ptr<Window> window = platform.loadWindow(design);
    RichTextBox& document = window->richTextBox("RichTextBox1");
    document.setSelFontName("Courier New");
    document.setSelFontSize(10);
    platform.printer().setTargetDevice(document, kLineWidthTwips);
    main->show();
    window->show();
    QApplication::processEvents();
    auto& documentControl =
        *static_cast<qt::QtMainWindow&>(*main).widget().findChild<qt::DocumentControl*>(
            "RichTextBox1");

    const auto start = Clock::now();
    document.setTextRTF(kestrelle::files::readWholeFile(kestrelle::files::systemFiles(), path));
    documentControl.withShown([](auto& view) { view.viewport()->repaint(); });
    Measurement measured{.loadMs = millisecondsSince(start)};
    if (typing) {
        measured.keystrokeMs =
            documentControl.withShown([](auto& view) { return typeAtTheEnd(view); });
    }
    return measured;
}

// The whole program: Open's reading of the file, then typing through the document window's
// own event handlers.
Measurement measureProgram(const std::string& path) {
    qt::QtPlatform platform;
    kestrelle::editor::frmMain main(platform);
    main.Start();
    QApplication::processEvents();
    auto& control = *static_cast<qt::QtMainWindow&>(main.window())
                         .widget()
                         .findChild<qt::DocumentControl*>("RichTextBox1");
    const auto start = Clock::now();
    main.openFile(path);
    control.withShown([](auto& view) { view.viewport()->repaint(); });
    return {.loadMs = millisecondsSince(start),
            .keystrokeMs = control.withShown([](auto& view) { return typeAtTheEnd(view); })};
}

int measure(int argc, char** argv) {
    // The program's runs keep their recent files to themselves, not the user's settings.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    const std::string way = argv[2];
    const std::string path = argv[3];
    Measurement measured = way == "bare"        ? measureBare<QPlainTextEdit>(path)
                           : way == "bare-rich" ? measureBare<QTextEdit>(path)
                           : way == "program"   ? measureProgram(path)
                                                : measureControl(path, way == "typing");
    measured.peakKiB = peakKiB();
    std::printf("%f %f %ld\n", measured.loadMs, measured.keystrokeMs, measured.peakKiB);
    return 0;
}

Measurement measureOnce(const std::string& self, const Trial& trial) {
    const std::string command =
        "'" + self + "' measure " + trial.way + " '" + trial.path.toStdString() + "'";
    FILE* child = popen(command.c_str(), "r");
    Measurement measured;
    if (child == nullptr || std::fscanf(child, "%lf %lf %ld", &measured.loadMs,
                                        &measured.keystrokeMs, &measured.peakKiB) != 3) {
        std::fprintf(stderr, "open_document: the measurement %s failed\n", command.c_str());
        std::exit(1);
    }
    pclose(child);
    return measured;
}

// The best load time of the rounds, their median keystroke time and median peak memory.
Measurement summary(std::vector<Measurement> rounds) {
    const auto median = [&rounds](auto field) {
        std::vector<std::remove_cvref_t<decltype(rounds[0].*field)>> values;
        for (const Measurement& measured : rounds) {
            values.push_back(measured.*field);
        }
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    // The best time: what the other programs on the machine add is no cost of ours.
    const auto fastest = std::min_element(
        rounds.begin(), rounds.end(),
        [](const Measurement& a, const Measurement& b) { return a.loadMs < b.loadMs; });
    return {fastest->loadMs, median(&Measurement::keystrokeMs), median(&Measurement::peakKiB)};
}

// Runs the trials in turns, kRounds times, each measurement in a process of its own, so that
// what the machine does meanwhile falls on the compared ones alike.
std::vector<Measurement> runInTurns(const std::string& self, const std::vector<Trial>& trials) {
    std::vector<std::vector<Measurement>> rounds(trials.size());
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < trials.size(); ++i) {
            rounds[i].push_back(measureOnce(self, trials[i]));
        }
    }
    std::vector<Measurement> summaries;
    for (std::vector<Measurement>& trialRounds : rounds) {
        summaries.push_back(summary(std::move(trialRounds)));
    }
    return summaries;
}

Measurement run(const std::string& self, const std::string& way, const QString& path) {
    return runInTurns(self, {{way, path}}).front();
}

bool check(const char* what, double value, double goal, const char* unit) {
    const bool met = value <= goal;
    std::printf("  %-52s %8.2f%s  (goal <= %.2f%s) %s\n", what, value, unit, goal, unit,
                met ? "ok" : "MISSED");
    return met;
}

int compareAll(const std::string& self) {
    QTemporaryDir folder;
    const QString textNames[] = {"1.txt", "20.txt", "50.txt"};
    const std::size_t textMiB[] = {1, 20, 50};
    for (std::size_t i = 0; i < std::size(textNames); ++i) {
        writeFile(folder.filePath(textNames[i]), someText(textMiB[i] << 20, false));
    }
    std::string richPlain;
    writeFile(folder.filePath("5.rtf"), someRichText(std::size_t{5} << 20, richPlain));
    writeFile(folder.filePath("5-plain.txt"), richPlain);
    writeFile(folder.filePath("line.txt"), someText(std::size_t{1} << 20, true));
    writeFile(folder.filePath("line-breaks.rtf"), lineBreaksRichText());

    bool met = true;
    for (std::size_t i = 0; i < std::size(textNames); ++i) {
        const auto measured = runInTurns(self, {{"bare", folder.filePath(textNames[i])},
                                                {"control", folder.filePath(textNames[i])}});
        const Measurement& bare = measured[0];
        const Measurement& control = measured[1];
        std::printf("%zu MiB text: bare %.0f ms, %ld KiB; control %.0f ms, %ld KiB\n", textMiB[i],
                    bare.loadMs, bare.peakKiB, control.loadMs, control.peakKiB);
        met &= check("time, control / bare", control.loadMs / bare.loadMs, kTextGoal, "x");
        met &= check("peak memory, control / bare",
                     static_cast<double>(control.peakKiB) / bare.peakKiB, kMemoryGoal, "x");
    }

    const auto measured = runInTurns(self, {{"control", folder.filePath("5.rtf")},
                                            {"bare-rich", folder.filePath("5-plain.txt")},
                                            {"control", folder.filePath("line-breaks.rtf")}});
    const Measurement& rich = measured[0];
    const Measurement& bare = measured[1];
    const Measurement& lineBreaks = measured[2];
    std::printf("5 MiB RTF: %.0f ms, %ld KiB; its text in a bare rich-text edit %.0f ms, %ld KiB\n",
                rich.loadMs, rich.peakKiB, bare.loadMs, bare.peakKiB);
    met &= check("time, RTF / its text in a bare rich-text edit", rich.loadMs / bare.loadMs,
                 kRichTextGoal, "x");
    met &= check("peak memory, RTF / bare widget with its text",
                 static_cast<double>(rich.peakKiB) / bare.peakKiB, kMemoryGoal, "x");
    // Qt 6.4 hangs on a paragraph of that many line breaks; the reader breaks it.
    std::printf("RTF of one paragraph of 480,000 line breaks: %.0f ms, %ld KiB\n",
                lineBreaks.loadMs, lineBreaks.peakKiB);
    met &= check("time, line-break RTF / 5 MiB RTF", lineBreaks.loadMs / rich.loadMs, kRichTextGoal,
                 "x");

    std::printf("Typing at the end (median of %d keystrokes):\n", kKeystrokes);
    met &=
        check("20 MiB text, the control alone",
              run(self, "typing", folder.filePath("20.txt")).keystrokeMs, kKeystrokeGoalMs, " ms");
    met &=
        check("20 MiB text, in the program",
              run(self, "program", folder.filePath("20.txt")).keystrokeMs, kKeystrokeGoalMs, " ms");
    // Qt lays a paragraph out whole at every change, so a single line of 1 MiB costs what its
    // layout costs; reported, not held to the goal, which lines of a usual length meet.
    std::printf("  %-52s %8.2f ms  (no goal: Qt lays out a paragraph whole)\n", "one line of 1 MiB",
                run(self, "typing", folder.filePath("line.txt")).keystrokeMs);
    return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "measure") {
        return measure(argc, argv);
    }
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "open_document: cannot find its own program file\n");
        return 64;
    }
    return compareAll(self);
}
