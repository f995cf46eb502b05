#pragma once

#include <gtest/gtest.h>

#include "editor/frmMain.h"
#include "fake/fake_platform.h"
#include "support/temp_folder.h"

namespace kestrelle::editor_test {

inline const fake::StatusText kReady{"Press F1 to get Help", true};

// The program as it starts: the main window and the document window, loaded and shown.
class MainWindowTest : public testing::Test {
protected:
    void start() { main.Start(); }

    fake::FakeMainWindow& window() { return desktop.mainWindow(); }
    fake::FakeWindow& document() { return desktop.window("RTFPrint"); }
    const std::vector<fake::StatusText>& statusTexts() { return window().statusTexts(); }

    test_support::TempFolder folder;
    fake::FakePlatform desktop;
    editor::frmMain main{desktop};
};

}  // namespace kestrelle::editor_test
