// SPDX-License-Identifier: MIT
#include "program_fixture.h"

#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "modal_answer.h"

namespace kestrelle::qt_testing {

// Runs the real main window for each test: SetUp starts it and waits until it is active, and
// TearDown destroys it before the widgets that still wait for deletion. Windows and controls are
// found by their Qt object names at each call, so the look-ups follow windows that open and close.
// The modal helpers only arm an answer and return, so a test calls them before the step that opens
// the dialog; the message's text and title are filled in when the box is answered.
void ProgramFixture::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    main_ = std::make_unique<editor::frmMain>(platform_);
    main_->Start();
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
}

void ProgramFixture::TearDown() {
    main_.reset();
    deletePendingWidgets();
}

QMainWindow& ProgramFixture::mainWindow() {
    // Other top-level widgets, such as dialogs, may be in this list too; the cast passes over
    // them.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(window)) {
            return *main;
        }
    }
    throw std::logic_error("no main window");
}

QMdiSubWindow* ProgramFixture::childWindow(const char* name) {
    for (QMdiSubWindow* window : mainWindow().findChild<QMdiArea*>()->subWindowList()) {
        if (window->objectName() == name && !window->isHidden()) {
            return window;
        }
    }
    return nullptr;
}

platform::qt::DocumentControl& ProgramFixture::documentControl() {
    return *childWindow("RTFPrint")->findChild<platform::qt::DocumentControl*>("RichTextBox1");
}

QString ProgramFixture::writeFile(const char* name, const std::string& bytes) {
    QFile file(folder_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return file.fileName();
}

std::string ProgramFixture::readFile(const char* name) {
    QFile file(folder_.filePath(name));
    // A file that cannot be opened and an empty file both give an empty string.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void ProgramFixture::chooseInFileDialog(const QString& path) {
    answerNextModal([path](QWidget& modal) { chooseFile(modal, path); });
}

void ProgramFixture::answerMessageBox() {
    answerNextModal([this](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        // A busy window may come first, while a key is derived: the message follows it.
        if (box == nullptr) {
            // The answer was used up by this other window, so it is armed again for the next one.
            answerMessageBox();
            return;
        }
        messageText_ = box->text();
        messageTitle_ = box->windowTitle();
        box->buttons().constFirst()->click();
    });
}

// The toolbar's button of that key, which is also its action's text.
void ProgramFixture::clickToolbarButton(std::string_view key) {
    QToolBar& toolbar = *mainWindow().findChild<QToolBar*>();
    for (QAction* action : toolbar.actions()) {
        if (action->text().toStdString() == key) {
            // Clicks the drawn button instead of triggering the action, so a disabled button does
            // nothing, as for a user.
            QTest::mouseClick(toolbar.widgetForAction(action), Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no toolbar button " << key;
}

}  // namespace kestrelle::qt_testing
