// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "cli/arguments.h"

namespace kestrelle::cli {

// What makes the path unusable as the file to work on, checked before the password is asked
// (the dialogs' file choosers likewise take only an existing file): a missing file, a folder,
// a file name without the "." that the output's name is cut at, or for decrypting one without
// ".age" at its end, or whose text file would be the file itself. Empty when it looks usable;
// the file work itself still reports anything found later.
struct FileProblem {
    std::string brief;        // "letter.txt: No such file or directory", as core tools say it
    std::string explanation;  // the same in a whole sentence, after the dialog's failure text
};
std::optional<FileProblem> inputFileProblem(Action action, const std::string& path);

// The file the command writes for a usable path.
std::string outputPathOf(Action action, const std::string& path);
// Whether a file is at that name already (a link, even to nothing, too; a folder is not).
bool outputExists(Action action, const std::string& path);

}  // namespace kestrelle::cli
