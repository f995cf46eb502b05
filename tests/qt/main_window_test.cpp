// SPDX-License-Identifier: MIT
#include <QAction>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "main_window_fixture.h"
#include "modal_answer.h"

namespace kestrelle::platform::qt {
namespace {

using MainWindow = MainWindowFixture;

// Each entry as the menu shows it: the caption, a tab, and the key beside it.
QStringList entries(QMenu& menu) {
    QStringList shown;
    for (const QAction* action : menu.actions()) {
        // A separator has no caption worth comparing, so a dash stands for it and keeps its place
        // in the list.
        if (action->isSeparator()) {
            shown << QStringLiteral("-");
        } else if (action->text().contains('\t')) {
            // A caption that already carries a tab has its key written into the text itself, so
            // adding the action's shortcut would show a second one.
            shown << action->text();
        } else {
            // The tab is added even when the action has no shortcut: "E&xit" becomes "E&xit\t",
            // and expected lists must include that trailing tab.
            shown << action->text() + '\t' + action->shortcut().toString();
        }
    }
    return shown;
}

TEST_F(MainWindow, MenusHoldTheirCaptionsAccessKeysAndShortcuts) {
    const QList<QAction*> menus = widget().menuBar()->actions();
    // The count is asserted, not merely expected, because the indexing below would run past the
    // end of a shorter list.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(entries(*menus[0]->menu()), QStringList({"&New\tCtrl+N", "-", "E&xit\t"}));
    EXPECT_EQ(menus[1]->text(), "&Edit");
    EXPECT_EQ(entries(*menus[1]->menu()),
              QStringList({"&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tDel"}));
    EXPECT_EQ(menus[2]->text(), "&Protection");
    EXPECT_EQ(entries(*menus[2]->menu()), QStringList({"&Protect a Text File\tF2"}));
}

TEST_F(MainWindow, OpeningAMenuRaisesItsClickBeforeItsEntriesShow) {
    QMenu& file = *widget().menuBar()->actions().first()->menu();
    // Starts as true so that the test also fails if aboutToShow is never emitted and the handler
    // never runs.
    bool entriesShownAtClick = true;
    QObject::connect(&file, &QMenu::aboutToShow, [&] { entriesShownAtClick = file.isVisible(); });
    // Unlike exec(), popup() returns at once, so the menu can be hidden again without anyone
    // choosing from it.
    file.popup(QPoint(0, 0));
    file.hide();
    EXPECT_EQ(clicks_, std::vector<std::string>{"mnuFile"});
    EXPECT_FALSE(entriesShownAtClick);
}

// The first member is a separator: it keeps its index but is not drawn at the bar's edge.
TEST_F(MainWindow, ToolbarDrawsItsMembersInOrderWithoutALeadingSeparator) {
    const QList<QAction*> members = widget().findChild<QToolBar*>()->actions();
    // Three are drawn: button, separator, button. A leading separator drawn as well would make
    // four and shift the indexes below.
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members[0]->toolTip(), "New Text File");
    EXPECT_FALSE(members[0]->icon().isNull());
    EXPECT_TRUE(members[1]->isSeparator());
    EXPECT_EQ(members[2]->toolTip(), "Copy Text");
    EXPECT_FALSE(members[2]->icon().isNull());
}

TEST_F(MainWindow, ButtonPassesItsKeyAndIsEnabledApartFromTheMenuEntry) {
    QAction& copyButton = *widget().findChild<QToolBar*>()->actions()[2];
    // Only the menu entry is switched off. The button of the same purpose must still pass its key,
    // which shows that the two enabled states are kept separately.
    main_->setMenuEnabled("mnuEditCopy", false);
    copyButton.trigger();
    EXPECT_TRUE(main_->buttonEnabled("Copy"));
    EXPECT_EQ(clicks_, std::vector<std::string>{"button Copy"});

    main_->setButtonEnabled("Copy", false);
    copyButton.trigger();
    EXPECT_FALSE(main_->buttonEnabled("Copy"));
    // Triggering a disabled QAction does nothing, so the count stays at the one click recorded
    // before.
    EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(MainWindow, ShortcutRunsTheEntryOnlyWhileItIsEnabled) {
    // Qt matches shortcuts only for the active window, so without this the second half of the test
    // would record nothing.
    showActive();
    main_->setMenuEnabled("mnuProtectProtect", false);
    QTest::keyClick(&widget(), Qt::Key_F2);
    // The same key press is sent twice, with only the enabled state changed between. This half
    // alone would also pass if the key never reached the window; the second half rules that out.
    EXPECT_TRUE(clicks_.empty());

    main_->setMenuEnabled("mnuProtectProtect", true);
    QTest::keyClick(&widget(), Qt::Key_F2);
    EXPECT_EQ(clicks_, std::vector<std::string>{"mnuProtectProtect"});
}

TEST_F(MainWindow, StatusBarShowsTheStatusTextTheCaretsPlaceTheFormTheTimeAndTheDate) {
    main_->setStatusText("Protect a Text File");
    main_->setPositionText("Ln 12, Col 5");
    main_->setFormText("UTF-8  CRLF");
    main_->refreshStatusBar();
    // Every label of the bar is listed here, the warning's among them. It is taken out further
    // down, before the others are checked by index.
    QList<QLabel*> panels = widget().statusBar()->findChildren<QLabel*>();
    // The warning's panel shows only while there is a warning.
    QLabel* warning = widget().statusBar()->findChild<QLabel*>("Warning");
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isHidden());
    main_->setWarningText("Unsaved text is not being kept: Read-only file system");
    EXPECT_FALSE(warning->isHidden());
    panels.removeOne(warning);
    ASSERT_EQ(panels.size(), 5);
    EXPECT_EQ(main_->statusText(), "Protect a Text File");
    EXPECT_EQ(main_->positionText(), "Ln 12, Col 5");
    EXPECT_EQ(main_->formText(), "UTF-8  CRLF");
    EXPECT_EQ(panels[0]->text(), "Protect a Text File");
    EXPECT_EQ(panels[1]->text(), "Ln 12, Col 5");
    EXPECT_EQ(panels[2]->text(), "UTF-8  CRLF");
    // The time and the date differ from run to run, so these two panels are only required to hold
    // some text.
    EXPECT_FALSE(panels[3]->text().isEmpty());
    EXPECT_FALSE(panels[4]->text().isEmpty());
}

// Restored from maximised, the window manager puts the window back at its normal place;
// it once was the whole free area with the title bar above the top of the screen.
TEST(MaximisedMainWindow, RestoresToAPlaceCentredWellInsideTheScreen) {
    {
        MainWindowSpec design;
        design.caption = "Kestrelle v1.2";
        design.maximised = true;
        QtMainWindow main(design);
        main.show();
        const QRect available = main.widget().screen()->availableGeometry();
        // normalGeometry() is the place a maximised window returns to, so the restored position
        // can be checked without asking the window manager to restore it.
        const QRect normal = main.widget().normalGeometry();
        EXPECT_TRUE(available.contains(normal));
        EXPECT_EQ(normal.center(), available.center());
        // At least a tenth of the free height must lie above the window: with 1000 pixels free,
        // its top is 100 or more down. Being centred, it then leaves about as much below.
        EXPECT_GE(normal.top() - available.top(), available.height() / 10);
        // Laid out as maximised at once: the document window is sized from this area next.
        EXPECT_GT(main.documentArea().width(), normal.width());
    }
    // Runs after the block above has destroyed the window, so that deletions left over from it do
    // not reach the next test.
    qt_testing::deletePendingWidgets();
}

TEST_F(MainWindow, UnknownMenuEntryOrButtonIsRefused) {
    EXPECT_THROW(main_->setMenuEnabled("mnuNothing", false), std::out_of_range);
    EXPECT_THROW(main_->buttonEnabled("Nothing"), std::out_of_range);
    EXPECT_THROW(main_->buttonEnabled(""), std::out_of_range);
}

// Each is an SVG drawing that Qt's SVG icon engine can render: a missing engine leaves it null.
TEST(Pictures, EveryPictureIsShippedWithTheProgramAsADrawing) {
    for (const char* name :
         {"document-new", "document-open", "document-save", "edit-cut", "edit-copy", "edit-paste",
          "edit-delete", "document-print", "help-contents", "changes-prevent", "changes-allow",
          "document-encrypt", "document-decrypt", "system-lock-screen", "kestrelle",
          "kestrelle-about"}) {
        const QString path = QStringLiteral(":/pictures/%1.svg").arg(name);
        EXPECT_TRUE(QFile::exists(path)) << name;
        // The ratio of 1.0 makes the expected size exact pixels; a screen with a higher ratio
        // could otherwise give a larger pixmap. An icon that cannot be drawn gives a null pixmap
        // of size 0 by 0.
        EXPECT_EQ(QIcon(path).pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16)) << name;
    }
}

// The recent files' submenu: its entries come and go as the program sets them.
TEST(MainWindowList, EntriesAreReplacedAndChoosingOneGivesItsPlace) {
    QtPlatform platform;
    MenuSpec recentFiles;
    recentFiles.name = "mnuFileRecent";
    recentFiles.caption = "Recent &Files";
    recentFiles.list = true;
    MenuSpec file;
    file.name = "mnuFile";
    file.caption = "&File";
    file.entries = {recentFiles};
    MainWindowSpec design;
    design.menus = {file};
    const std::unique_ptr<platform::MainWindow> main = platform.loadMainWindow(design);
    // The way down is by position: the bar's first menu, then that menu's first entry, then the
    // submenu which that entry opens.
    QMenu* recent = static_cast<QtMainWindow&>(*main)
                        .widget()
                        .menuBar()
                        ->actions()
                        .constFirst()
                        ->menu()
                        ->actions()
                        .constFirst()
                        ->menu();
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->isEnabled());  // empty at first

    std::vector<std::size_t> chosen;
    // This callback adds 100 so that its calls can be told apart. If it outlived the replacement
    // below, choosing the second entry would record 101 as well as, or instead of, 1.
    main->setMenuList("mnuFileRecent", {"&1 old.txt"},
                      [&](std::size_t place) { chosen.push_back(place + 100); });
    main->setMenuList("mnuFileRecent", {"&1 a.txt", "&2 b.txt"},
                      [&](std::size_t place) { chosen.push_back(place); });
    EXPECT_TRUE(recent->isEnabled());
    EXPECT_EQ(entries(*recent), QStringList({"&1 a.txt\t", "&2 b.txt\t"}));
    // Places count from zero, so the second entry, "&2 b.txt", must report 1.
    recent->actions().at(1)->trigger();
    EXPECT_EQ(chosen, std::vector<std::size_t>{1});

    // An empty list disables the submenu again, as it was before the first list was set.
    main->setMenuList("mnuFileRecent", {}, [](std::size_t) {});
    EXPECT_FALSE(recent->isEnabled());
}

}  // namespace
}  // namespace kestrelle::platform::qt
