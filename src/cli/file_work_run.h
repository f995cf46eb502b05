// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "cli/arguments.h"
#include "engine/file_work.h"

namespace kestrelle::cli {

// Protects or unprotects the command's file with the system clock and random numbers, showing
// progress on the terminal when it is worth it.
files::Result runFileWork(const FileCommand& command, const std::string& password);

}  // namespace kestrelle::cli
