// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "editor/frmMain.h"
#include "platform/qt/document_control.h"
#include "platform/qt/qt_platform.h"

namespace kestrelle::qt_testing {

// The program as a user meets it: the main window and the document window over the Qt
// platform, active, with a temporary folder for the files the story chooses.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QMainWindow& mainWindow();
    // The loaded window of that name in the document area, or nullptr.
    QMdiSubWindow* childWindow(const char* name);
    // The document window's control: its plain view shows a new or plain document, its rich
    // view a rich text.
    platform::qt::DocumentControl& documentControl();
    // Writes a file of the given bytes into the test's folder and gives its path.
    QString writeFile(const char* name, const std::string& bytes);
    std::string readFile(const char* name);
    // Chooses `path` in the file dialog that the next step opens.
    static void chooseInFileDialog(const QString& path);
    // Answers the next message box with its first button and keeps its text and title.
    void answerMessageBox();
    // Clicks the toolbar button at this place (1-based, separators counted, as the program
    // names them).
    void clickToolbarButton(std::string_view key);

    QTemporaryDir folder_;
    platform::qt::QtPlatform platform_;
    std::unique_ptr<editor::frmMain> main_;
    QString messageText_;
    QString messageTitle_;
};

}  // namespace kestrelle::qt_testing
