// SPDX-License-Identifier: MIT
#pragma once

#include "age/keys.h"
#include "cli/arguments.h"

namespace kestrelle::cli {

// keygen: writes a new X25519 identity in age-keygen's form, to standard output or to the new
// file of -o (mode 0600, never replacing a file), and tells its recipient; keygen -y prints
// the recipient of each identity in the file, asking the passphrase of an encrypted one.
// Returns the exit status.
int runKeygen(const FileCommand& command);

// Asks the passphrase of an encrypted identity file: the next line of standard input with
// --password-stdin, else on the terminal.
age::PassphraseAsker identityPassphraseAsker(const FileCommand& command);

}  // namespace kestrelle::cli
