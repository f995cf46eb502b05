// SPDX-License-Identifier: MIT
// Protects a 64 MiB text file twice over: by the engine alone, and through the Protect
// dialog on real widgets (file chosen, password typed, Yes clicked, progress bar drawn).
// Prints the best time of each and their ratio against the goal of at most 1.2.
//   dialog_protect [rounds]     (run it offscreen or under an X server)

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "dialogs/frmProtect.h"
#include "engine/file_work.h"
#include "message_timing_platform.h"
#include "modal_answer.h"
#include "platform/qt/qt_platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using kestrelle::platform::qt::QtPlatform;

// An upper limit of 67,108,864 bytes; writeText stops at the last whole block that fits under it.
constexpr qint64 kFileBytes = qint64{64} << 20;
constexpr double kGoal = 1.2;
constexpr const char* kPassword = "Bench-2026";

// Discards the progress reports, so that the engine's own time holds no cost of showing them.
class NoProgress final : public kestrelle::files::ProgressSink {
public:
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override {}
};

bool writeText(const QString& path) {
    const QByteArray line = "Kestrelle 0123456789 The quick brown fox jumps over the lazy\r\n";
    QByteArray block;
    // Only whole lines go in: 16,912 lines of 62 bytes make 1,048,544 bytes, 32 short of 1 MiB.
    while (block.size() + line.size() <= (1 << 20)) {
        block += line;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // A block that would pass the limit is not written: 64 blocks give 67,106,816 bytes, 2,048
    // below it.
    for (qint64 written = 0; written + block.size() <= kFileBytes; written += block.size()) {
        file.write(block);
    }
    return file.flush();
}

double seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// The clock stops before the outcome is looked at, and a run that did not complete ends the
// process, so a failure can't pass for a fast time.
double engineRun(QtPlatform& platform, const std::string& path) {
    NoProgress progress;
    const Clock::time_point start = Clock::now();
    const auto result = kestrelle::engine::protectFile(path, kPassword, platform.clock(),
                                                       platform.random(), progress);
    const double elapsed = seconds(Clock::now() - start);
    if (result.outcome != kestrelle::files::Outcome::Completed) {
        std::fprintf(stderr, "engine: %s\n", result.reason.c_str());
        std::exit(1);
    }
    return elapsed;
}

// Hidden windows of the same name are passed over; null means that none is showing.
QMdiSubWindow* dialogWindow(QWidget& main) {
    for (auto* window : main.findChildren<QMdiSubWindow*>("frmProtect")) {
        if (!window->isHidden()) {
            return window;
        }
    }
    return nullptr;
}

// From the click on Yes to the completion message being asked for.
double dialogRun(kestrelle::bench::MessageTimingPlatform& platform,
                 kestrelle::platform::MainWindow& main, QWidget& mainWidget,
                 kestrelle::platform::Window& document, const QString& path) {
    kestrelle::dialogs::frmProtect dialog(platform, main, document);
    // Set up before Load, because a modal dialog keeps control until it is answered.
    kestrelle::qt_testing::answerNextModal(
        [path](QWidget& modal) { kestrelle::qt_testing::chooseFile(modal, path); });
    dialog.Load();
    QMdiSubWindow* window = dialogWindow(mainWidget);
    if (window == nullptr) {
        std::fprintf(stderr, "dialog: the Protect dialog did not open\n");
        std::exit(1);
    }
    window->findChild<QLineEdit*>("txtPassword")->setText(kPassword);
    QString message;
    // The handler writes to a local of this function, so it has to run before the function
    // returns; it does so inside the click below.
    kestrelle::qt_testing::answerNextModal([&message](QWidget& modal) {
        auto& box = static_cast<QMessageBox&>(modal);
        message = box.text();
        box.buttons().constFirst()->click();
    });
    const Clock::time_point start = Clock::now();
    window->findChild<QPushButton*>("cmdYes")->click();
    // click() returns only after the message box has been answered, so the end is taken from the
    // platform's note instead. The figure means something only once the message below is checked:
    // with no box asked for, the noted time would be an older one.
    const double elapsed = seconds(platform.lastMessageAt() - start);
    // Also catches a click that brought up no message, as the text is then still empty.
    if (message != QStringLiteral("Protection Complete!")) {
        std::fprintf(stderr, "dialog: %s\n", qPrintable(message));
        std::exit(1);
    }
    kestrelle::qt_testing::deletePendingWidgets();
    return elapsed;
}

}  // namespace

// One file, one main window and one document window serve all the rounds; only the dialog is made
// anew each time.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, so "abc", "0" and "-3" all mean one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    // On the disk, not in memory: the temporary folder may be a tmpfs.
    const QString base = qEnvironmentVariable("TMPDIR", QStringLiteral("/var/tmp"));
    const QTemporaryDir folder(QDir(base).filePath(QStringLiteral("kestrelle-bench-XXXXXX")));
    const QString path = folder.filePath(QStringLiteral("bench.txt"));
    if (!folder.isValid() || !writeText(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    QtPlatform qtPlatform;
    // Wraps qtPlatform, which the engine runs use directly, and so is declared after it.
    kestrelle::bench::MessageTimingPlatform platform(qtPlatform);
    kestrelle::platform::MainWindowSpec mainSpec;
    mainSpec.caption = "Kestrelle v1.2";
    mainSpec.maximised = true;
    auto main = platform.loadMainWindow(mainSpec);
    main->show();
    kestrelle::platform::FormSpec documentSpec;
    documentSpec.name = "RTFPrint";
    documentSpec.size = main->scaleSize();
    auto document = platform.loadWindow(documentSpec);
    document->show();
    // The dialog is looked up among the children of the Qt main window, which is found here among
    // the application's top-level widgets.
    QWidget* mainWidget = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) != nullptr) {
            mainWidget = window;
        }
    }

    const std::string sourcePath = QFile::encodeName(path).toStdString();
    double engineBest = std::numeric_limits<double>::max();
    double dialogBest = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        // Both ways are timed in each round, so that a slow spell of the machine tends to touch
        // both, and the minimum drops the slower runs.
        engineBest = std::min(engineBest, engineRun(qtPlatform, sourcePath));
        dialogBest = std::min(dialogBest, dialogRun(platform, *main, *mainWidget, *document, path));
    }

    const double ratio = dialogBest / engineBest;
    std::printf("protect 64 MiB (%s, best of %d)\n", qPrintable(QGuiApplication::platformName()),
                rounds);
    std::printf("  engine alone        %8.3f s\n", engineBest);
    std::printf("  through the dialog  %8.3f s\n", dialogBest);
    std::printf("  ratio               %8.3f  (goal <= %.1f: %s)\n", ratio, kGoal,
                ratio <= kGoal ? "met" : "NOT met");
    // The windows go first, while the platforms and the QApplication they depend on still exist.
    document.reset();
    main.reset();
    kestrelle::qt_testing::deletePendingWidgets();
    // For example, 0.55 s against 0.50 s is 1.1 and exits 0; 0.65 s is 1.3 and exits 1.
    return ratio <= kGoal ? 0 : 1;
}
