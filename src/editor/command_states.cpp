// SPDX-License-Identifier: MIT
#include "editor/command_states.h"

#include <array>
#include <string_view>

#include "editor/toolbar_buttons.h"
#include "platform/main_window.h"

namespace kestrelle::editor {

namespace {

// Turns the facts about the active document into one on/off bit for each command, then passes the
// bits to the main window's menu and toolbar. commandStatesOf works out the bits from the facts
// alone. ShownCommands::show compares them with the set it last told and uses the table to find
// the entries to switch. Both place a command's bit by its enum value.
struct CommandEntries {
    Command command;
    const char* menuEntry;
    std::string_view button;  // empty: none on the toolbar
};

// Rows may stand in any order, since each names its command. A new Command needs a row here: the
// array's size follows Count, and an unfilled row would be Save with a null menu entry.
constexpr std::array<CommandEntries, static_cast<std::size_t>(Command::Count)> kEntries{{
    {Command::Save, "mnuFileSave", toolbar::kSave},
    {Command::Print, "mnuFilePrint", toolbar::kPrint},
    {Command::Cut, "mnuEditCut", toolbar::kCut},
    {Command::Copy, "mnuEditCopy", toolbar::kCopy},
    {Command::Paste, "mnuEditPaste", toolbar::kPaste},
    {Command::Delete, "mnuEditDelete", toolbar::kDelete},
    {Command::Undo, "mnuEditUndo", {}},
    {Command::Redo, "mnuEditRedo", {}},
    {Command::SaveAs, "mnuFileSaveAs", {}},
    {Command::EncryptForRecipients, "mnuFileEncryptForRecipients", {}},
    {Command::PrintPreview, "mnuFilePrintPreview", {}},
    {Command::SelectAll, "mnuEditSelectAll", {}},
    {Command::Find, "mnuEditFind", {}},
    {Command::FindNext, "mnuEditFindNext", {}},
    {Command::FindPrevious, "mnuEditFindPrevious", {}},
    {Command::Replace, "mnuEditReplace", {}},
    {Command::GoToLine, "mnuEditGoToLine", {}},
    {Command::Lock, "mnuFileLock", toolbar::kLock},
    {Command::ChangePassphrase, "mnuFileChangePassphrase", {}},
    {Command::ChangeRecipients, "mnuFileChangeRecipients", {}},
}};

constexpr std::size_t index(Command command) {
    return static_cast<std::size_t>(command);
}

}  // namespace

// Locked, nothing that needs the text can run.
CommandStates commandStatesOf(const CommandFacts& facts) {
    // Starts with every bit off, so a command given no rule below stays disabled.
    CommandStates states;
    const auto set = [&states](Command command, bool on) { states.set(index(command), on); };
    // Gates every command but Lock, which can still serve another open document while this one is
    // locked.
    const bool open = !facts.locked;
    set(Command::Save, open && facts.hasText);
    set(Command::Print, open && facts.hasText);
    for (Command command : {Command::Cut, Command::Copy, Command::Delete})
        set(command, open && facts.selected);
    set(Command::Paste, open && facts.clipboardHasText);
    set(Command::Undo, open && facts.canUndo);
    set(Command::Redo, open && facts.canRedo);
    for (Command command : {Command::SaveAs, Command::EncryptForRecipients, Command::PrintPreview,
                            Command::SelectAll, Command::Find, Command::FindNext,
                            Command::FindPrevious, Command::Replace, Command::GoToLine}) {
        set(command, open);
    }
    set(Command::Lock, facts.lockable);
    set(Command::ChangePassphrase, open && facts.keyKind == age::AgeKind::Passphrase);
    set(Command::ChangeRecipients, open && facts.keyKind == age::AgeKind::Keys);
    return states;
}

void ShownCommands::show(platform::MainWindow& window, const CommandStates& states) {
    for (const CommandEntries& entry : kEntries) {
        const std::size_t at = index(entry.command);
        // Before the first call there is nothing to compare with, so every entry is told. Later,
        // selecting text where none was selected changes just Cut, Copy and Delete.
        if (shown_ && (*shown_)[at] == states[at]) continue;
        window.setMenuEnabled(entry.menuEntry, states[at]);
        if (!entry.button.empty()) window.setButtonEnabled(entry.button, states[at]);
    }
    // Kept only after the loop, which compares with the previous set throughout.
    shown_ = states;
}

}  // namespace kestrelle::editor
