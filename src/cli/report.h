// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "cli/arguments.h"
#include "engine/file_work.h"
#include "engine/password_rules.h"

namespace kestrelle::cli {

// Each tells the user, in the dialogs' own words where they have them, and returns the exit
// status. Completion goes to standard output, everything else to standard error.
int reportHelp();
int reportUsageError(const UsageError& error);
int reportNoTerminal();
int reportUnusableFile(Action action, const std::string& problem);
int reportRefusal(engine::PasswordRefusal refusal);
int reportResult(Action action, const engine::Result& result);

}  // namespace kestrelle::cli
