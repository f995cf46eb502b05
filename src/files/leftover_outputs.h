// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace kestrelle::files {

// The hidden name of a partial output beside `target` where the filesystem has no unnamed
// files: ".NAME.kestrelle-PID-SUFFIX". The process id in it lets a later run tell the
// leftovers of a run that was killed (SIGKILL, a power cut) from outputs still being written.
std::string partialOutputName(const std::string& target, pid_t writer, std::string_view suffix);

// Removes from `folder` the partial outputs that runs of Kestrelle or kestrelle-cli left behind:
// regular files of this user, so named, whose writing process no longer runs. Files of other
// users and outputs still being written stay. Nothing is reported: this is cleaning up.
void removeLeftoverOutputs(const std::string& folder) noexcept;

}  // namespace kestrelle::files
