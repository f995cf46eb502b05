#pragma once

namespace kestrelle::engine {

// Removes the named temporary output files that are still being written, so that an
// interrupted run leaves nothing hidden behind. Async-signal-safe: a signal handler may call
// it. Where the filesystem takes unnamed temporary files there is nothing to remove.
void removeUnfinishedOutputs() noexcept;

}  // namespace kestrelle::engine
