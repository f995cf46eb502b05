// SPDX-License-Identifier: MIT
#include "desk.h"

namespace kestrelle::contract {

namespace {

// The caption "-" is the one case treated apart: such an entry keeps no click. Any other caption
// gets an empty handler, so that it has something to call.
platform::MenuSpec menuEntry(const char* name, const char* caption, const char* shortcut) {
    platform::MenuSpec entry;
    entry.name = name;
    entry.caption = caption;
    entry.shortcut = shortcut;
    if (entry.caption != "-") entry.click = [] {};
    return entry;
}

platform::ToolButtonSpec toolButton(const char* key) {
    platform::ToolButtonSpec button;
    button.key = key;
    button.tooltip = key;
    return button;
}

platform::ControlSpec control(platform::ControlKind kind, const char* name,
                              platform::TwipRect place) {
    platform::ControlSpec design;
    design.kind = kind;
    design.name = name;
    design.place = place;
    return design;
}

}  // namespace

platform::MainWindowSpec DeskDesign::mainWindowDesign() {
    platform::MenuSpec edit = menuEntry("mnuEdit", "&Edit", "");
    // menuEntry() gave the menu itself a click, since its caption is not "-"; the menu only holds
    // entries, so the click is taken off again.
    edit.click = nullptr;
    platform::MenuSpec wrap = menuEntry("mnuEditWrap", "&Wrap", "");
    wrap.checkable = true;
    platform::MenuSpec numbers = menuEntry("mnuEditNumbers", "&Numbers", "");
    numbers.checkable = true;
    // The list copies wrap and numbers, so checkable has to be set on them before this line.
    edit.entries = {menuEntry("mnuEditCut", "Cu&t", "Ctrl+X"), menuEntry("mnuEditBar", "-", ""),
                    menuEntry("mnuEditCopy", "&Copy", "Ctrl+C"), wrap, numbers};
    platform::MainWindowSpec design;
    design.caption = "Desk";
    design.menus = {edit};
    design.buttons = {toolButton("Cut"), toolButton(""), toolButton("Copy")};
    // The handlers hold this and write into events, so the desk must stay at its address while the
    // windows live; that is why it cannot be copied. In FakeDesk and QtDesk the windows are
    // members of the derived class and go before events does.
    design.buttonClick = [this](const std::string& key) { events.clicks.push_back(key); };
    design.documentChosen = [this](std::size_t place) { events.tabsChosen.push_back(place); };
    design.documentCloseAsked = [this](std::size_t place) { events.tabsClosed.push_back(place); };
    design.findBar.closed = [this] { ++events.findBarClosed; };
    return design;
}

platform::FormSpec DeskDesign::formDesign() {
    using platform::ControlKind;
    platform::ControlSpec document =
        control(ControlKind::RichText, kDocument, {120, 120, 6000, 2400});
    // Text box and list box have counters of their own, so these three tell of the document
    // control alone.
    document.mouseUp = [this] { ++events.mouseUp; };
    document.selChange = [this] { ++events.selChange; };
    document.change = [this] { ++events.change; };
    platform::ControlSpec button = control(ControlKind::Button, kButton, {3240, 2640, 1200, 360});
    button.text = "Go";
    // Button, check box and toolbar all append to the same list, so one comparison checks both
    // which were clicked and in what order, as in Go, Cut, Copy.
    button.click = [this] { events.clicks.push_back(kButton); };

    platform::FormSpec design;
    design.name = kForm;
    design.caption = "Desk form";
    design.size = {7200, 4800};
    platform::ControlSpec textBox = control(ControlKind::TextBox, kTextBox, {120, 2640, 3000, 300});
    textBox.change = [this] { ++events.textBoxChange; };
    textBox.enter = [this] { ++events.textBoxEnter; };
    platform::ControlSpec list = control(ControlKind::ListBox, kList, {120, 3120, 3000, 900});
    list.selChange = [this] { ++events.listSelChange; };
    platform::ControlSpec check = control(ControlKind::CheckBox, kCheckBox, {120, 4080, 3000, 300});
    check.text = "Again";
    check.click = [this] { events.clicks.push_back(kCheckBox); };
    design.controls = {document, textBox, button, list, check};
    return design;
}

}  // namespace kestrelle::contract
