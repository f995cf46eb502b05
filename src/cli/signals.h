// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::cli {

// For the whole run. SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the output file still being
// written and give the terminal its settings back, then end the run by the same signal, as
// the caller expects of an interrupted program. A closed standard output or error ends nothing
// (no SIGPIPE): the file work is what the run is for, and its exit status still tells.
void handleSignalsForTheRun();

}  // namespace kestrelle::cli
