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
//                                              rich-text edit, until idle), control, rich (the
//                                              control, until idle), typing (the control),
//                                              program (the whole program)
// Goals (exit 1 when one is missed): text at most 1.3 x the bare widget's time, RTF at most
// 2 x its text in a bare rich-text edit, the line breaks at most 2 x the 5 MiB RTF, peak memory
// at most 1.5 x the bare widget's, a typed character shown within 16 ms at the end of the 20 and
// 100 MiB documents (median of 50 keystrokes), Ctrl+End in the 100 MiB one within 100 ms, and
// Save of the 20 MiB one adding at most the file's size to the program's memory.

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
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "document_window.h"
#include "editor/frmMain.h"
#include "editor/text_file_writing.h"
#include "files/whole_file.h"
#include "idle_clock.h"
#include "platform/qt/document_control.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_platform.h"
#include "process_status.h"
#include "text/text_form.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace kestrelle::platform;

constexpr int kLineWidthTwips = kestrelle::bench::DocumentWindow::kLineWidthTwips;
constexpr double kControlFontPoints = 8.25;  // the document control's own font
constexpr int kKeystrokes = 50;
constexpr int kRounds = 5;
constexpr double kTextGoal = 1.3;
constexpr double kRichTextGoal = 2.0;
constexpr double kMemoryGoal = 1.5;
constexpr double kKeystrokeGoalMs = 16;
constexpr double kToEndGoalMs = 100;
constexpr double kSaveMemoryGoal = 1.0;  // times the file's size

struct Trial {
    std::string way;
    QString path;
};

struct Measurement {
    double loadMs = 0;
    double keystrokeMs = 0;
    double toEndMs = 0;  // Ctrl+End from the start, until the end is painted
    long peakKiB = 0;
    double saveAdds = 0;  // the memory that Save adds to what the program held / the file's size
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What Save adds to the memory the program holds, for each byte of the file it writes, beyond
// the writing's own blocks, pieces and thread (the same at every size, as bench/save_text
// measures them): the document's snapshot taken, read out a piece at a time and written as a new
// document's file, as Save does it past its dialog. The peak is reset first.
double saveAdds(kestrelle::editor::RTFPrint& document, const std::string& path) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = kestrelle::bench::statusKiB("VmRSS:");
    const std::unique_ptr<kestrelle::text::TextPieces> text = document.textInPieces()();
    kestrelle::editor::writeTextFile(
        kestrelle::files::systemFiles(), path, *text, kestrelle::text::TextForm{},
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, {});
    constexpr long kWritingKiB = 1536;
    return static_cast<double>(kestrelle::bench::statusKiB("VmHWM:") - before - kWritingKiB) *
           1024 / static_cast<double>(std::filesystem::file_size(path));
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

// Ctrl+End from the start of the document, until its end is painted.
// The view shown, plain or rich, to an action.
template <typename Action>
decltype(auto) withShown(qt::DocumentControl& control, Action&& action) {
    return control.showsPlainText() ? action(control.plain()) : action(control.rich());
}

// Qt's edits and the plain-text view alike: the caret to the start or end, and the characters.
template <typename Edit>
void moveCaret(Edit& edit, QTextCursor::MoveOperation to) {
    edit.moveCursor(to);
}
void moveCaret(qt::PlainTextView& view, QTextCursor::MoveOperation to) {
    const long place = to == QTextCursor::Start ? 0 : view.buffer().length();
    view.setSelection(place, place);
}
template <typename Edit>
long characterCount(const Edit& edit) {
    return edit.document()->characterCount();
}
long characterCount(const qt::PlainTextView& view) {
    return view.buffer().length() + 1;
}

template <typename View>
double goToTheEnd(View& edit) {
    moveCaret(edit, QTextCursor::Start);
    QApplication::processEvents();
    const auto start = Clock::now();
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    edit.viewport()->repaint();
    return millisecondsSince(start);
}

// The median time from a key press to the typed character painted on the screen.
template <typename View>
double typeAtTheEnd(View& edit) {
    moveCaret(edit, QTextCursor::End);
    QApplication::processEvents();
    const long charactersBefore = characterCount(edit);
    std::vector<double> times;
    for (int i = 0; i < kKeystrokes; ++i) {
        const auto start = Clock::now();
        QTest::keyClick(&edit, Qt::Key_X);
        QApplication::processEvents();
        edit.viewport()->repaint();
        times.push_back(millisecondsSince(start));
    }
    if (characterCount(edit) != charactersBefore + kKeystrokes) {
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
    // The rich view lays the rest of its text out from its timers once shown: until idle.
    if constexpr (std::is_same_v<Edit, QTextEdit>) {
        return {.loadMs = kestrelle::bench::millisecondsToIdle(start)};
    }
    return {.loadMs = millisecondsSince(start)};
}

// The document window as the editor makes it; a rich text until idle, as the bare rich view.
Measurement measureControl(const std::string& path, bool typing, bool toIdle) {
    kestrelle::bench::DocumentWindow shown;
    RichTextBox& document = shown.document();
    qt::DocumentControl& documentControl = shown.control();

    const auto start = Clock::now();
    document.setTextRTF(kestrelle::files::readWholeFile(kestrelle::files::systemFiles(), path));
    withShown(documentControl, [](auto& view) { view.viewport()->repaint(); });
    Measurement measured{.loadMs = toIdle ? kestrelle::bench::millisecondsToIdle(start)
                                          : millisecondsSince(start)};
    if (typing) {
        measured.keystrokeMs =
            withShown(documentControl, [](auto& view) { return typeAtTheEnd(view); });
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
    withShown(control, [](auto& view) { view.viewport()->repaint(); });
    const double loadMs = millisecondsSince(start);
    const double toEndMs = withShown(control, [](auto& view) { return goToTheEnd(view); });
    const double keystrokeMs = withShown(control, [](auto& view) { return typeAtTheEnd(view); });
    const QTemporaryDir saved;
    return {.loadMs = loadMs,
            .keystrokeMs = keystrokeMs,
            .toEndMs = toEndMs,
            .saveAdds = saveAdds(main.document(), saved.filePath("saved.txt").toStdString())};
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
                           : way == "program"
                               ? measureProgram(path)
                               : measureControl(path, way == "typing", way == "rich");
    measured.peakKiB = peakKiB();
    std::printf("%f %f %f %ld %f\n", measured.loadMs, measured.keystrokeMs, measured.toEndMs,
                measured.peakKiB, measured.saveAdds);
    return 0;
}

Measurement measureOnce(const std::string& self, const Trial& trial) {
    const std::string command =
        "'" + self + "' measure " + trial.way + " '" + trial.path.toStdString() + "'";
    FILE* child = popen(command.c_str(), "r");
    Measurement measured;
    if (child == nullptr ||
        std::fscanf(child, "%lf %lf %lf %ld %lf", &measured.loadMs, &measured.keystrokeMs,
                    &measured.toEndMs, &measured.peakKiB, &measured.saveAdds) != 5) {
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
    return {.loadMs = fastest->loadMs,
            .keystrokeMs = median(&Measurement::keystrokeMs),
            .toEndMs = median(&Measurement::toEndMs),
            .peakKiB = static_cast<long>(median(&Measurement::peakKiB)),
            .saveAdds = median(&Measurement::saveAdds)};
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

    const auto measured = runInTurns(self, {{"rich", folder.filePath("5.rtf")},
                                            {"bare-rich", folder.filePath("5-plain.txt")},
                                            {"rich", folder.filePath("line-breaks.rtf")}});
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

    std::printf("Typing at the end (median of %d keystrokes), and Ctrl+End:\n", kKeystrokes);
    met &=
        check("20 MiB text, the control alone",
              run(self, "typing", folder.filePath("20.txt")).keystrokeMs, kKeystrokeGoalMs, " ms");
    const Measurement twenty = run(self, "program", folder.filePath("20.txt"));
    met &= check("20 MiB text, in the program", twenty.keystrokeMs, kKeystrokeGoalMs, " ms");
    // The largest text the editor is held to: a key at its end, and Ctrl+End from its start.
    writeFile(folder.filePath("100.txt"), someText(std::size_t{100} << 20, false));
    const Measurement largest = run(self, "program", folder.filePath("100.txt"));
    met &= check("100 MiB text, in the program", largest.keystrokeMs, kKeystrokeGoalMs, " ms");
    met &=
        check("Ctrl+End in 100 MiB of text, in the program", largest.toEndMs, kToEndGoalMs, " ms");
    std::printf("Save:\n");
    met &= check("memory Save adds, 20 MiB text / the file's size", twenty.saveAdds,
                 kSaveMemoryGoal, "x");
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
