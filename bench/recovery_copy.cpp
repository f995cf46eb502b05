// SPDX-License-Identifier: MIT
// What a recovery copy costs the interface thread, which must not keep the user from typing: a
// snapshot of the document's text taken from the real control and handed to the copies' thread,
// which makes the text of it, for documents of 1, 20 and 100 MiB opened in the program (median
// of 7 copies each). The making and the writing, plain and encrypted, happen on the other
// thread and are not counted.
//   recovery_copy                              (run it offscreen or under an X server)
// Goal (exit 1 when missed): at most 16 ms, one frame, for every document.

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/frmMain.h"
#include "editor/recovery.h"
#include "files/whole_file.h"
#include "platform/qt/qt_platform.h"
#include "repeated_lines.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCopies = 7;
constexpr double kGoalMs = 16;

double medianCopyMs(kestrelle::editor::frmMain& main, kestrelle::editor::RecoveryCopies& copies) {
    std::vector<double> times;
    for (int i = 0; i < kCopies; ++i) {
        const Clock::time_point start = Clock::now();
        copies.write(main.document().textSnapshot(), kestrelle::editor::CopyNote{}, std::nullopt);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        copies.settle();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) return 2;
    // The program's own copies, and these, go to the temporary folder.
    qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral("state")).toLocal8Bit());
    kestrelle::platform::qt::QtPlatform platform;
    kestrelle::editor::frmMain main(platform);
    main.Start();
    kestrelle::editor::RecoveryFolder copiesFolder(
        kestrelle::files::systemFiles(), folder.filePath(QStringLiteral("copies")).toStdString());
    kestrelle::editor::RecoveryCopies copies(copiesFolder);
    bool met = true;
    for (const std::size_t mebibytes : {1, 20, 100}) {
        const std::string path =
            folder.filePath(QStringLiteral("document-%1.txt").arg(mebibytes)).toStdString();
        kestrelle::files::writeWholeFile(kestrelle::files::systemFiles(), path,
                                         kestrelle::bench::proseOfSize(mebibytes << 20, "\r\n"),
                                         std::filesystem::perms::owner_all);
        main.openFile(path);
        const double ms = medianCopyMs(main, copies);
        std::printf("recovery copy of a %zu MiB document: %.2f ms on the interface thread%s\n",
                    mebibytes, ms, ms <= kGoalMs ? " (goal met)" : " (GOAL MISSED)");
        if (ms > kGoalMs) met = false;
    }
    return met ? 0 : 1;
}
