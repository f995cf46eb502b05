// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace kestrelle::platform {

// What a file or printer dialog does beyond choosing; each flag's value is the number the
// windows' code gives it.
enum class DialogFlag : unsigned {
    OverwritePrompt = 2,     // Save asks before replacing an existing file
    HideReadOnly = 4,        // no read-only check box
    PrintSetup = 64,         // the printer dialog in its printer-setup form
    AllowMultiSelect = 512,  // Open takes several files at once
    FileMustExist = 4096,    // Open takes only a file that exists
};

// A set of dialog flags: DialogFlags{DialogFlag::FileMustExist, DialogFlag::HideReadOnly}.
class DialogFlags {
public:
    constexpr DialogFlags() = default;
    constexpr DialogFlags(std::initializer_list<DialogFlag> flags) {
        for (const DialogFlag flag : flags) bits_ |= static_cast<unsigned>(flag);
    }

    constexpr bool has(DialogFlag flag) const { return (bits_ & static_cast<unsigned>(flag)) != 0; }
    // The sum of the flags' numbers.
    constexpr unsigned number() const { return bits_; }
    constexpr bool operator==(const DialogFlags&) const = default;

private:
    unsigned bits_ = 0;
};

// A choice that a save dialog offers below the file name: its label, its options, and the one
// selected (set before the dialog shows, read after its OK).
struct DialogChoice {
    std::string label;
    std::vector<std::string> options;
    std::size_t selected = 0;
    bool operator==(const DialogChoice&) const = default;
};

// Settings of one file or printer dialog, kept by the window that owns it. The caller sets
// Flags (and FileName) just before Platform::showOpen, showSave or showPrinter; after OK,
// FileName holds the full path of the chosen file (of the first one, with
// DialogFlag::AllowMultiSelect, and FileNames every one chosen, in the dialog's order).
struct CommonDialog {
    DialogFlags Flags;
    std::string FileName;
    std::string Filter;  // description|pattern pairs: "Text Files (*.txt)|*.txt"
    // File dialogs: the filter selected when the dialog shows, by its place among Filter's
    // pairs from 0 (past the last: the first); after OK, the one the user left selected.
    std::size_t FilterIndex = 0;
    // Added to a name typed without an extension: ".txt". Under a filter of one kind of file
    // (one "*.ext" pattern) the name gets that kind's extension instead, under All Files none.
    std::string DefaultExt;
    std::string DialogTitle;
    // The folder a file dialog starts in when FileName names none; empty: the folder of the
    // file last chosen in a file dialog, or before any, the user's documents folder.
    std::string InitDir;
    bool CancelError = false;           // true: a cancel throws PlatformError(Failure::Cancelled)
    std::vector<DialogChoice> Choices;  // save dialogs: what else the file is saved as
    std::vector<std::string> FileNames;
};

}  // namespace kestrelle::platform
