// SPDX-License-Identifier: MIT
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "modal_answer.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

using DialogOrder = ProgramFixture;

QAction& menuEntry(QMainWindow& main, const QString& menuCaption, const QString& caption) {
    for (QAction* menu : main.menuBar()->actions()) {
        if (menu->text() != menuCaption) {
            continue;
        }
        for (QAction* entry : menu->menu()->actions()) {
            if (entry->text() == caption) {
                return *entry;
            }
        }
    }
    throw std::logic_error("no menu entry " + caption.toStdString());
}

// Closing About made Qt activate the document window, the first one created, which then
// covered the Protect dialog while the status bar still said "Protect a Text File".
TEST_F(DialogOrder, ClosingAboutLeavesTheProtectDialogInFront) {
    chooseInFileDialog(writeFile("letter.txt", "Dear Ann,\r\n"));
    QTest::keyClick(&mainWindow(), Qt::Key_F2);
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    ASSERT_NE(childWindow("frmProtect"), nullptr);

    menuEntry(mainWindow(), "&Help", "&About Kestrelle").trigger();
    QMdiSubWindow* about = childWindow("frmAbout");
    ASSERT_NE(about, nullptr);
    QTest::mouseClick(about->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    deletePendingWidgets();

    QMdiArea& area = *mainWindow().findChild<QMdiArea*>();
    EXPECT_EQ(area.activeSubWindow(), childWindow("frmProtect"));
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).constLast(), childWindow("frmProtect"));
    EXPECT_EQ(main_->window().statusText(), "Protect a Text File");
}

}  // namespace
}  // namespace kestrelle::qt_testing
