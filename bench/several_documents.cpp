// SPDX-License-Identifier: MIT
// What several open documents cost in memory: one text of 100 MiB opened in the program beside
// ten small notes, each document in its tab, every tab shown in turn twice. Each case runs in a
// process of its own (this program started again with the case's name), and its figure is the
// peak resident memory (VmHWM) over the resident memory once the main window showed:
//   several_documents                          (run it offscreen or under an X server)
// Goal (exit 1 when missed): the documents' peaks add up, never multiply: both together at most
// 1.1 x the big text alone plus the ten notes alone.

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "editor/frmMain.h"
#include "files/whole_file.h"
#include "platform/qt/qt_platform.h"
#include "process_status.h"
#include "repeated_lines.h"

namespace {

constexpr std::size_t kBigMebibytes = 100;
constexpr int kNotes = 10;
constexpr int kRounds = 2;
constexpr double kGoalRatio = 1.1;
constexpr std::string_view kBig = "big";
constexpr std::string_view kNotesOnly = "notes";
constexpr std::string_view kBoth = "both";

void write(const std::string& path, const std::string& text) {
    kestrelle::files::writeWholeFile(kestrelle::files::systemFiles(), path, text,
                                     std::filesystem::perms::owner_all);
}

// One case, in this process: prints the peak memory it added, in KiB.
int runCase(std::string_view name, const QString& folder) {
    kestrelle::platform::qt::QtPlatform platform;
    kestrelle::editor::frmMain main(platform);
    main.Start();
    QCoreApplication::processEvents();
    const long before = kestrelle::bench::statusKiB("VmRSS:");
    const auto file = [&folder](const QString& name) {
        return QDir(folder).filePath(name).toStdString();
    };
    if (name != kNotesOnly) main.openFile(file(QStringLiteral("big.txt")));
    if (name != kBig) {
        for (int note = 0; note < kNotes; ++note) {
            main.openFile(file(QStringLiteral("note-%1.txt").arg(note)));
        }
    }
    for (int shown = 0; shown < kRounds * (kNotes + 1); ++shown) {
        main.mnuViewNextDocument_Click();
        QCoreApplication::processEvents();
    }
    std::printf("%ld\n", kestrelle::bench::statusKiB("VmHWM:") - before);
    return 0;
}

// Runs one case in a process of its own; its added peak in MiB, or a negative number.
double caseMebibytes(std::string_view name, const QString& folder) {
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(),
              {QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), folder});
    if (!run.waitForFinished(-1) || run.exitCode() != 0) return -1;
    bool read = false;
    const long kib = run.readAllStandardOutput().trimmed().toLong(&read);
    return read ? kib / 1024.0 : -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 3) return runCase(argv[1], QString::fromLocal8Bit(argv[2]));
    QTemporaryDir folder;
    if (!folder.isValid()) return 2;
    // The program's state, recovery copies and session, stays in the temporary folder.
    qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral("state")).toLocal8Bit());
    write(folder.filePath(QStringLiteral("big.txt")).toStdString(),
          kestrelle::bench::proseOfSize(kBigMebibytes << 20, "\r\n"));
    for (int note = 0; note < kNotes; ++note) {
        write(folder.filePath(QStringLiteral("note-%1.txt").arg(note)).toStdString(),
              "A note of a few lines.\r\nBuy milk.\r\nCall Ann at six.\r\n");
    }
    const double big = caseMebibytes(kBig, folder.path());
    const double notes = caseMebibytes(kNotesOnly, folder.path());
    const double both = caseMebibytes(kBoth, folder.path());
    if (big < 0 || notes < 0 || both < 0) {
        std::fprintf(stderr, "several_documents: a case did not run\n");
        return 2;
    }
    const double ratio = both / (big + notes);
    const bool met = ratio <= kGoalRatio;
    std::printf(
        "peak memory added: %zu MiB text alone %.1f MiB, %d notes alone %.1f MiB, "
        "both %.1f MiB: %.2f x the sum%s\n",
        kBigMebibytes, big, kNotes, notes, both, ratio, met ? " (goal met)" : " (GOAL MISSED)");
    return met ? 0 : 1;
}
