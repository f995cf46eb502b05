// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::files {

// Removes the named temporary output files that are still being written, so that an
// interrupted run leaves nothing hidden behind. Async-signal-safe: a signal handler may call
// it. Where the filesystem takes unnamed temporary files there is nothing to remove.
void removeUnfinishedOutputs() noexcept;

// Names a temporary output for removeUnfinishedOutputs() while it lives. The names are kept in
// fixed storage, so that the signal handler neither allocates nor locks; should all places be
// taken (more outputs at once than a program writes), the file is only not removed on a signal.
class UnfinishedOutput {
public:
    explicit UnfinishedOutput(const std::string& path) noexcept;
    ~UnfinishedOutput();
    UnfinishedOutput(const UnfinishedOutput&) = delete;
    UnfinishedOutput& operator=(const UnfinishedOutput&) = delete;

private:
    int place_;
};

}  // namespace kestrelle::files
