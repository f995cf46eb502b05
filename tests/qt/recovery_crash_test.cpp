// SPDX-License-Identifier: MIT
// The program killed while the user types, and started again: the text comes back. The program
// that dies is this test program run again in a process of its own, as the Qt program fixture
// with its real widgets, since nothing can type into the installed program offscreen.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/qt/plain_text_view.h"

#include "editor/frmMain.h"
#include "files/whole_file.h"
#include "modal_answer.h"
#include "platform/qt/qt_platform.h"
#include "program_fixture.h"
#include "support/child_process.h"

namespace kestrelle::qt_testing {
namespace {

constexpr const char* kTyped = "typed just before the crash";
constexpr const char* kChildTest = "RecoveryChild.DISABLED_TypesUntilKilled";
constexpr int kPatienceMs = 60000;  // a copy is due 3 seconds after the last key

constexpr const char* kTypedMark = "typed";  // in the child's home, once it has typed

// The program that is killed: types, says so, then runs its events until the end comes. Run
// only by the tests below, in a child process (it is disabled for everyone else).
class RecoveryChild : public ProgramFixture {};

TEST_F(RecoveryChild, DISABLED_TypesUntilKilled) {
    platform::qt::PlainTextView& document =
        *childWindow("RTFPrint")->findChild<platform::qt::PlainTextView*>("RichTextBox1");
    QTest::keyClicks(&document, kTyped);
    QFile mark(QDir(qEnvironmentVariable("HOME")).filePath(kTypedMark));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    // The program's end leaves this loop, as it leaves the program's own.
    QEventLoop events;
    QTimer::singleShot(kPatienceMs, &events, &QEventLoop::quit);
    events.exec();
}

// The recovery copies in the state folder of `stateHome` that hold the text.
bool copyHoldsText(const std::filesystem::path& stateHome) {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(stateHome / "kestrelle/recovery", error)) {
        if (entry.path().extension() != ".recovery") continue;
        try {
            if (files::readWholeFile(files::systemFiles(), entry.path().string()).find(kTyped) !=
                std::string::npos) {
                return true;
            }
        } catch (const files::FileError&) {
        }
    }
    return false;
}

// Starts this program again as the child test, its home and state folder in `folder`.
pid_t startChild(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "home");
    return test_support::startChildProcess(
        "/proc/self/exe",
        {"/proc/self/exe", "--gtest_also_run_disabled_tests",
         std::string("--gtest_filter=") + kChildTest},
        test_support::environmentWith(
            {"HOME=", "XDG_STATE_HOME=", "QT_QPA_PLATFORM="},
            {"HOME=" + (folder / "home").string(), "XDG_STATE_HOME=" + (folder / "state").string(),
             "QT_QPA_PLATFORM=offscreen", "KESTRELLE_TEST_CHILD=1"}));
}

// Started again over the same state folder: the typed text is offered, and comes back.
void expectOfferedAtNextStart(const std::filesystem::path& folder) {
    const std::optional<QByteArray> stateHome =
        qEnvironmentVariableIsSet("XDG_STATE_HOME")
            ? std::optional<QByteArray>(qgetenv("XDG_STATE_HOME"))
            : std::nullopt;
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString((folder / "state").string()));
    {
        platform::qt::QtPlatform platform;
        editor::frmMain main(platform);
        main.Start();
        ASSERT_TRUE(main.offerRecovery());
        QListWidget* offered = nullptr;
        QPushButton* recover = nullptr;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() == "lstCopies") offered = qobject_cast<QListWidget*>(widget);
            if (widget->objectName() == "cmdRecover") recover = qobject_cast<QPushButton*>(widget);
        }
        ASSERT_NE(offered, nullptr);
        ASSERT_NE(recover, nullptr);
        ASSERT_EQ(offered->count(), 1);
        EXPECT_EQ(offered->item(0)->text().toStdString(), "A new document");
        recover->click();
        EXPECT_EQ(main.document().Text(), kTyped);
        EXPECT_EQ(main.DocDirty(), "Y");
    }
    if (stateHome) {
        qputenv("XDG_STATE_HOME", *stateHome);
    } else {
        qunsetenv("XDG_STATE_HOME");
    }
    deletePendingWidgets();
}

TEST(RecoveryAfterACrash, TheTypedTextComesBackAfterTheProgramIsKilled) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const std::filesystem::path folder = temporary.path().toStdString();
    const pid_t child = startChild(folder);
    ASSERT_GT(child, 0);

    QDeadlineTimer deadline(kPatienceMs);
    int status = 0;
    bool ended = false;
    while (!copyHoldsText(folder / "state") && !deadline.hasExpired()) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        QTest::qWait(50);
    }
    kill(child, SIGKILL);
    if (!ended) waitpid(child, &status, 0);
    ASSERT_FALSE(ended) << "the child ended by itself, status " << status;
    ASSERT_TRUE(copyHoldsText(folder / "state")) << "no recovery copy within the patience";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    expectOfferedAtNextStart(folder);
}

// Asked to end (SIGTERM, as at logout or shutdown), the program writes what was typed since the
// last copy, long before a copy is due, then ends by itself.
TEST(RecoveryAfterACrash, TheTypedTextComesBackAfterTheProgramIsAskedToEnd) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const std::filesystem::path folder = temporary.path().toStdString();
    const pid_t child = startChild(folder);
    ASSERT_GT(child, 0);

    QDeadlineTimer deadline(kPatienceMs);
    int status = 0;
    bool ended = false;
    const auto endedNow = [&] {
        ended = ended || waitpid(child, &status, WNOHANG) == child;
        return ended;
    };
    while (!std::filesystem::exists(folder / "home" / kTypedMark) && !endedNow() &&
           !deadline.hasExpired()) {
        QTest::qWait(20);
    }
    ASSERT_FALSE(ended) << "the child ended by itself, status " << status;
    kill(child, SIGTERM);
    while (!endedNow() && !deadline.hasExpired()) QTest::qWait(20);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the child did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself, without its copy";
    ASSERT_TRUE(copyHoldsText(folder / "state")) << "no recovery copy written at the signal";
    expectOfferedAtNextStart(folder);
}

}  // namespace
}  // namespace kestrelle::qt_testing
