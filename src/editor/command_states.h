// SPDX-License-Identifier: MIT
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>

#include "age/key_files.h"

namespace kestrelle::platform {
class MainWindow;
}

namespace kestrelle::editor {

// The commands that the active document's state turns on and off, each with its menu entry
// and, for some, its toolbar button.
enum class Command : std::size_t {
    Save,
    Print,
    Cut,
    Copy,
    Paste,
    Delete,
    Undo,
    Redo,
    SaveAs,
    EncryptForRecipients,
    PrintPreview,
    SelectAll,
    Find,
    FindNext,
    FindPrevious,
    Replace,
    GoToLine,
    Lock,
    ChangePassphrase,
    ChangeRecipients,
    Count
};

// What the states follow. Each is learnt where it can change (the text at an edit, the
// clipboard at a click), since some cost a look through the text or a trip to the desktop.
struct CommandFacts {
    bool locked = false;  // the active document shows its locked view
    bool hasText = false;
    bool selected = false;
    bool clipboardHasText = false;
    bool canUndo = false;
    bool canRedo = false;
    bool lockable = false;  // some open encrypted document is not locked
    std::optional<age::AgeKind> keyKind;
};

using CommandStates = std::bitset<static_cast<std::size_t>(Command::Count)>;

CommandStates commandStatesOf(const CommandFacts& facts);

// Tells the window's menu entries and buttons the states, only those that changed since it
// last told them: a keystroke changes one or two, not twenty.
class ShownCommands {
public:
    void show(platform::MainWindow& window, const CommandStates& states);

private:
    std::optional<CommandStates> shown_;
};

}  // namespace kestrelle::editor
