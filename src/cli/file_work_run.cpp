// SPDX-License-Identifier: MIT
#include "cli/file_work_run.h"

#include <memory>

#include "cli/progress_bar.h"
#include "services/random_generator.h"
#include "services/system_clock.h"

namespace kestrelle::cli {

// Hands the file and its password to the engine. Unprotect goes to unprotectFile and any other
// action to protectFile, so callers must bring only protect and unprotect here. The clock and
// random numbers are made after that branch, as only protecting takes them.
files::Result runFileWork(const FileCommand& command, const std::string& password) {
    const std::unique_ptr<files::ProgressSink> progress = progressFor(command.path);
    const files::ExistingOutput existing = existingOutput(command);
    if (command.action == Action::Unprotect) {
        return engine::unprotectFile(command.path, password, *progress, files::systemFiles(),
                                     existing);
    }
    services::SystemClock clock;
    services::RandomGenerator random;
    return engine::protectFile(command.path, password, clock, random, *progress,
                               files::systemFiles(), existing);
}

}  // namespace kestrelle::cli
