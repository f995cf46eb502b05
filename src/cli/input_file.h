#pragma once

#include <optional>
#include <string>

namespace kestrelle::cli {

// What makes the path unusable as the file to work on, checked before the password is asked
// (the dialogs' file choosers likewise take only an existing file). Empty when it looks usable;
// the file work itself still reports anything found later.
std::optional<std::string> inputFileProblem(const std::string& path);

}  // namespace kestrelle::cli
