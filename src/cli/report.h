// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "age/age_files.h"
#include "age/keys.h"
#include "cli/arguments.h"
#include "cli/input_file.h"
#include "engine/file_work.h"
#include "engine/password_rules.h"

namespace kestrelle::cli {

// Each tells the user, in the dialogs' own words where they have them, and returns the exit
// status. Completion goes to standard output, everything else to standard error. A failure on a
// file starts with one line as the core tools write it ("kestrelle-cli: letter.txt: No such
// file or directory"), for scripts and for users who know those, before the dialog's text.
int reportHelp();
int reportVersion();
int reportUsageError(const UsageError& error);
int reportNoTerminal(Action action);
int reportUnusableFile(Action action, const FileProblem& problem);
// A file at the output's name, which only -f replaces.
int reportOutputExists(const std::string& outputPath);
int reportRefusal(engine::PasswordRefusal refusal);
int reportPassphraseRefusal(std::string_view message);
int reportPassphraseTooLong();
int reportResult(Action action, const std::string& path, const files::Result& result);
// What opened the age file: a passphrase, or identities.
enum class KeysUsed { Passphrase, Identities };
int reportResult(Action action, const std::string& path, const age::Result& result,
                 KeysUsed used = KeysUsed::Passphrase);
// A recipient, an identity or a key file refused: a wrong passphrase of an identity file
// (exit 2) or anything else (exit 1), with the reason.
int reportKeyRefusal(Action action, const age::KeyError& error);

// A warning on standard error; the work goes on.
void reportWeakPassphrase(std::string_view passphrase);

// The passphrase made for the user, on standard error, so that a redirected output keeps
// none of it; with a reminder to write it down.
void reportGeneratedPassphrase(std::string_view passphrase);

}  // namespace kestrelle::cli
