// SPDX-License-Identifier: MIT
#include "qt_test_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <iostream>
#include <memory>

namespace kestrelle::qt_testing {

namespace {

// The application exists only while tests run, so that listing them needs no display.
class QtApplication final : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "kestrelle-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// The tests print to PDF files only, whatever printers the machine has: libcups is pointed at
// a spooler socket where nothing listens, and without a spooler it lists no printer and no
// default, and reads no lpoptions. No default printer is named either.
void leaveTheMachinesPrintersOut(const QTemporaryDir& folder) {
    qputenv("CUPS_SERVER", folder.filePath(QStringLiteral("no-spooler.sock")).toLocal8Bit());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
}

// Settings and state go to the test's own folder, never the user's; a test that runs this
// program again as a child of its own (KESTRELLE_TEST_CHILD set) names the child's folders.
void keepTheUsersSettingsOut(const QTemporaryDir& folder) {
    if (qEnvironmentVariableIsSet("KESTRELLE_TEST_CHILD")) return;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral("state")).toLocal8Bit());
}

// No test reaches the user's session bus or the machine's system bus: a screen saver coming on
// would lock a story's document, and logind would be asked for sleep delays. The lock's own
// tests name a private bus of theirs.
void leaveTheDesktopsBusesOut(const QTemporaryDir& folder) {
    const QByteArray nowhere =
        "unix:path=" + folder.filePath(QStringLiteral("no-bus")).toLocal8Bit();
    qputenv("DBUS_SESSION_BUS_ADDRESS", nowhere);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere);
}

}  // namespace

int runQtTests(int argc, char** argv) {
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        std::cerr << "no temporary folder for the tests\n";
        return 1;
    }
    leaveTheMachinesPrintersOut(folder);
    keepTheUsersSettingsOut(folder);
    leaveTheDesktopsBusesOut(folder);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtApplication);
    return RUN_ALL_TESTS();
}

}  // namespace kestrelle::qt_testing
