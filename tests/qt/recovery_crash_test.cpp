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
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/frmMain.h"
#include "files/whole_file.h"
#include "modal_answer.h"
#include "platform/qt/qt_platform.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

constexpr const char* kTyped = "typed just before the crash";
constexpr const char* kChildTest = "RecoveryChild.DISABLED_TypesUntilKilled";
constexpr int kPatienceMs = 60000;  // a copy is due 3 seconds after the last key

// The program that is killed: types, then runs its events until the end comes. Run only by
// the test below, in a child process (it is disabled for everyone else).
class RecoveryChild : public ProgramFixture {};

TEST_F(RecoveryChild, DISABLED_TypesUntilKilled) {
    QPlainTextEdit& document = *childWindow("RTFPrint")->findChild<QPlainTextEdit*>("RichTextBox1");
    QTest::keyClicks(&document, kTyped);
    QTest::qWait(kPatienceMs);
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
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_STATE_HOME=") &&
            !entry.starts_with("QT_QPA_PLATFORM=")) {
            environment.push_back(entry);
        }
    }
    environment.push_back("HOME=" + (folder / "home").string());
    environment.push_back("XDG_STATE_HOME=" + (folder / "state").string());
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("KESTRELLE_TEST_CHILD=1");
    std::vector<std::string> arguments{"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                       std::string("--gtest_filter=") + kChildTest};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execve("/proc/self/exe", argv.data(), envp.data());
        _exit(127);
    }
    return child;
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

    // Started again over the same state folder.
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

}  // namespace
}  // namespace kestrelle::qt_testing
