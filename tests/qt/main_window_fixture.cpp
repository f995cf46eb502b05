// SPDX-License-Identifier: MIT
#include "main_window_fixture.h"

#include <QTest>

#include "modal_answer.h"

namespace kestrelle::platform::qt {

namespace {

// Builds the main window that the fixture's tests share and takes it down again. SetUp() composes
// a design from menu() and entry(), gives it handlers that append to clicks_, and loads it through
// platform_ into main_. TearDown() drops main_ first and then clears the widgets whose deletion Qt
// has put off.
MenuSpec menu(std::string name, std::string caption, std::function<void()> click,
              std::vector<MenuSpec> entries) {
    MenuSpec design;
    design.name = std::move(name);
    design.caption = std::move(caption);
    design.click = std::move(click);
    design.entries = std::move(entries);
    return design;
}

MenuSpec entry(std::string name, std::string caption, std::string shortcut,
               std::function<void()> click) {
    MenuSpec design;
    design.name = std::move(name);
    design.caption = std::move(caption);
    design.shortcut = std::move(shortcut);
    design.click = std::move(click);
    return design;
}

}  // namespace

void MainWindowFixture::SetUp() {
    // Each handler keeps its own copy of the name, so record("mnuFile") pushes "mnuFile" whenever
    // that menu opens.
    const auto record = [this](std::string name) {
        return [this, name] { clicks_.push_back(name); };
    };
    MainWindowSpec design;
    design.caption = "Kestrelle v1.2";
    design.menus = {
        menu("mnuFile", "&File", record("mnuFile"),
             {entry("mnuFileNew", "&New", "Ctrl+N", record("mnuFileNew")),
              entry("mnuFileSep", "-", "", nullptr),
              entry("mnuFileExit", "E&xit", "", record("mnuFileExit"))}),
        menu("mnuEdit", "&Edit", nullptr,
             {entry("mnuEditCopy", "&Copy", "Ctrl+C", record("mnuEditCopy")),
              entry("mnuEditPaste", "&Paste", "Ctrl+V", nullptr),  // no command yet
              entry("mnuEditDelete", "&Delete", "Del", record("mnuEditDelete"))}),
        menu("mnuProtect", "&Protection", nullptr,
             {entry("mnuProtectProtect", "&Protect a Text File", "F2",
                    record("mnuProtectProtect"))}),
    };
    design.pictures = {"document-new", "edit-copy"};
    // An empty member is a separator. The last number picks from pictures counting from one, so 2
    // is "edit-copy".
    design.buttons = {{}, {"New", "New Text File", 1}, {}, {"Copy", "Copy Text", 2}};
    design.buttonClick = [this](const std::string& key) { clicks_.push_back("button " + key); };
    main_ = platform_.loadMainWindow(design);
}

void MainWindowFixture::TearDown() {
    main_.reset();
    qt_testing::deletePendingWidgets();
}

void MainWindowFixture::showActive() {
    main_->show();
    widget().activateWindow();
    // A failed ASSERT leaves just this method; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget()));
}

}  // namespace kestrelle::platform::qt
