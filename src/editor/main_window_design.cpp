// SPDX-License-Identifier: MIT
#include "editor/main_window_design.h"

#include "editor/frmMain.h"
#include "editor/toolbar_buttons.h"

namespace kestrelle::editor {

// Builds the main window's description as data: menus with their entries and shortcuts, toolbar
// pictures and buttons, and the handlers for closing, resizing and dropped files. User actions
// reach the form by two paths: a menu entry with a click handler calls its own method on the form,
// while the toolbar buttons share one callback that passes the pressed button's key to
// Toolbar1_ButtonClick. Building the description calls nothing on the form; the lambdas do that
// when they are run. Each lambda holds `form` by reference, so the form must outlive the returned
// spec and any copy of its callbacks.
platform::MainWindowSpec mainWindowDesign(frmMain& form) {
    // Designated initializers must follow the order in which the struct declares its fields, so
    // entries here cannot be reordered freely. A button finds its picture by place, counted from
    // 1: Print has 8 and "document-print" is the eighth name. A picture put in the middle would
    // shift the numbers after it, so a new one belongs at the end. Access keys differ within each
    // menu and no shortcut appears twice; a new entry has to keep to that. `closed` hands back
    // what Form_Unload returns, so its `return` must stay, while the resize and drop handlers give
    // no result.
    return {
        .caption = kMainCaption,
        .maximised = true,
        .menus =
            {
                {.name = "mnuFile",
                 .caption = "&File",
                 .click = [&form] { form.mnuFile_Click(); },
                 .entries =
                     {
                         {.name = "mnuFileNew",
                          .caption = "&New",
                          .shortcut = "Ctrl+N",
                          .click = [&form] { form.mnuFileNew_Click(); }},
                         {.name = "mnuFileOpen",
                          .caption = "&Open",
                          .shortcut = "Ctrl+O",
                          .click = [&form] { form.mnuFileOpen_Click(); }},
                         {.name = "mnuFileSave",
                          .caption = "&Save",
                          .shortcut = "Ctrl+S",
                          .click = [&form] { form.mnuFileSave_Click(); }},
                         {.name = "mnuFileSaveAs",
                          .caption = "Save &As...",
                          .shortcut = "Ctrl+Shift+S",
                          .click = [&form] { form.mnuFileSaveAs_Click(); }},
                         {.name = "mnuFileSep", .caption = "-"},
                         {.name = "mnuFilePrintSetup",
                          .caption = "Print Set&up",
                          .click = [&form] { form.mnuFilePrintSetup_Click(); }},
                         {.name = "mnuFilePrint",
                          .caption = "&Print",
                          .shortcut = "Ctrl+P",
                          .click = [&form] { form.mnuFilePrint_Click(); }},
                         {.name = "mnuFileSep2", .caption = "-"},
                         {.name = "mnuFileRecent", .caption = "Recent &Files", .list = true},
                         {.name = "mnuFileSep3", .caption = "-"},
                         {.name = "mnuFileExit",
                          .caption = "E&xit",
                          .click = [&form] { form.mnuFileExit_Click(); }},
                     }},
                {.name = "mnuEdit",
                 .caption = "&Edit",
                 .entries =
                     {
                         {.name = "mnuEditCut",
                          .caption = "Cu&t",
                          .shortcut = "Ctrl+X",
                          .click = [&form] { form.mnuEditCut_Click(); }},
                         {.name = "mnuEditCopy",
                          .caption = "&Copy",
                          .shortcut = "Ctrl+C",
                          .click = [&form] { form.mnuEditCopy_Click(); }},
                         {.name = "mnuEditPaste",
                          .caption = "&Paste",
                          .shortcut = "Ctrl+V",
                          .click = [&form] { form.mnuEditPaste_Click(); }},
                         {.name = "mnuEditDelete",
                          .caption = "&Delete",
                          .shortcut = "Del",
                          .click = [&form] { form.mnuEditDelete_Click(); }},
                     }},
                {.name = "mnuProtect",
                 .caption = "&Protection",
                 .entries =
                     {
                         {.name = "mnuProtectProtect",
                          .caption = "&Protect a Text File",
                          .shortcut = "F2",
                          .click = [&form] { form.mnuProtectProtect_Click(); }},
                         {.name = "mnuProtectUNProtect",
                          .caption = "&UNProtect a .KST File",
                          .shortcut = "F3",
                          .click = [&form] { form.mnuProtectUNProtect_Click(); }},
                         {.name = "mnuProtectEncrypt",
                          .caption = "Encrypt a Text &File...",
                          .shortcut = "Shift+F2",
                          .click = [&form] { form.mnuProtectEncrypt_Click(); }},
                         {.name = "mnuProtectDecrypt",
                          .caption = "&Decrypt a File...",
                          .shortcut = "Shift+F3",
                          .click = [&form] { form.mnuProtectDecrypt_Click(); }},
                     }},
                {.name = "mnuHelp",
                 .caption = "&Help",
                 .entries =
                     {
                         {.name = "mnuHelpHelp",
                          .caption = "&Kestrelle Help",
                          .shortcut = "F1",
                          .click = [&form] { form.mnuHelpHelp_Click(); }},
                         {.name = "mnuHelpSep", .caption = "-"},
                         {.name = "mnuHelpAbout",
                          .caption = "&About Kestrelle",
                          .click = [&form] { form.mnuHelpAbout_Click(); }},
                     }},
            },
        // Picture numbers 1 to 13, as the toolbar buttons name them.
        .pictures = {"document-new", "document-open", "document-save", "edit-cut", "edit-copy",
                     "edit-paste", "edit-delete", "document-print", "help-contents",
                     "changes-prevent", "changes-allow", "document-encrypt", "document-decrypt"},
        .buttons =
            {
                {},
                {std::string(toolbar::kNew), "New Text File", 1},
                {std::string(toolbar::kOpen), "Open an Existing Text File", 2},
                {std::string(toolbar::kSave), "Save Current File", 3},
                {std::string(toolbar::kPrint), "Print Text File", 8},
                {},
                {std::string(toolbar::kCut), "Cut Text", 4},
                {std::string(toolbar::kCopy), "Copy Text", 5},
                {std::string(toolbar::kPaste), "Paste Text", 6},
                {std::string(toolbar::kDelete), "Delete Text", 7},
                {},
                {std::string(toolbar::kProtect), "Protect a Text File", 10},
                {std::string(toolbar::kUnprotect), "UnProtect a .KST File", 11},
                {std::string(toolbar::kEncrypt), "Encrypt a Text File", 12},
                {std::string(toolbar::kDecrypt), "Decrypt an Encrypted File", 13},
                {},
                {std::string(toolbar::kHelp), "Kestrelle Help", 9},
            },
        .buttonClick = [&form](const std::string& key) { form.Toolbar1_ButtonClick(key); },
        .closed = [&form] { return form.Form_Unload(); },
        .resized = [&form] { form.Form_Resize(); },
        .fileDropped = [&form](const std::string& path) { form.openAfterSaveOffer(path); },
    };
}

}  // namespace kestrelle::editor
