// SPDX-License-Identifier: MIT
#pragma once

#include "cli/arguments.h"

namespace kestrelle::cli {

// Encrypts or decrypts the command's file: asks the passphrase (twice when encrypting on the
// terminal), warns of a short new one, does the work with progress on the terminal and tells
// how it went. Returns the exit status.
int runAgeCommand(const FileCommand& command);

}  // namespace kestrelle::cli
