// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_platform.h"

namespace kestrelle::platform::qt {

// A small main window of the program's kind, recording the menu clicks and toolbar keys
// it receives.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QMainWindow& widget() { return static_cast<QtMainWindow&>(*main_).widget(); }
    // Shows the main window and makes it the active one, so that shortcut keys reach it.
    void showActive();

    QtPlatform platform_;
    std::unique_ptr<MainWindow> main_;
    std::vector<std::string> clicks_;
};

}  // namespace kestrelle::platform::qt
