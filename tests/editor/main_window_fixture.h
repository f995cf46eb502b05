// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "editor/frmMain.h"
#include "editor/toolbar_buttons.h"
#include "fake/fake_platform.h"
#include "support/faulty_files.h"
#include "support/temp_folder.h"

namespace kestrelle::editor_test {

namespace toolbar = editor::toolbar;

inline const fake::StatusText kReady{"Press F1 to get Help", true};

// The messages of the file commands, as the user reads them.
inline const fake::Message kSaveQuestion{"Save Current Creation?", 35, "Save File"};
// A failed save, with its reason on a line of its own: by default the one the faulty disk gives.
inline fake::Message saveFailure(const std::string& reason = "cannot write: Input/output error") {
    return {
        "An error occured saving the file.  Ensure that file name is not in use by another "
        "program.\n" +
            reason,
        16, "Protection Error"};
}
inline const fake::Message kSaveFailure = saveFailure();
inline const fake::Message kOpenFailure{
    "An error occured opening the file.  Ensure it is a valid (.TXT) file and is not in use by "
    "another program.",
    16, "Protection Error"};

// The program as it starts: the main window and the document window, loaded and shown.
class MainWindowTest : public testing::Test {
protected:
    void start() { main.Start(); }

    fake::FakeMainWindow& window() { return desktop.mainWindow(); }
    fake::FakeWindow& document() { return desktop.window("RTFPrint"); }
    const std::vector<fake::StatusText>& statusTexts() { return window().statusTexts(); }
    fake::FakeRichTextBox& documentBox() { return document().richTextBox("RichTextBox1"); }

    test_support::TempFolder folder;
    fake::FakePlatform desktop{folder.path("state")};
    test_support::FaultyFiles disk;  // the real files, failing where a test says
    editor::frmMain main{desktop, disk};
};

}  // namespace kestrelle::editor_test
