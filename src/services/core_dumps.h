// SPDX-License-Identifier: MIT
#pragma once

#include <sys/resource.h>

namespace kestrelle::services {

// While it lives, the process writes no core file when it crashes or is sent SIGQUIT, and no
// other process of the same user may attach to it or read its memory through /proc
// (PR_SET_DUMPABLE 0; RLIMIT_CORE 0): a secret in memory stays out of both. Its end gives back
// what was there before, for the desktop program, whose secrets come and go with its document.
class CoreDumpsOff {
public:
    CoreDumpsOff();
    ~CoreDumpsOff();
    CoreDumpsOff(const CoreDumpsOff&) = delete;
    CoreDumpsOff& operator=(const CoreDumpsOff&) = delete;

private:
    int dumpableBefore_;
    rlimit coreLimitBefore_{};
};

// Whether the process may write a core file now: dumpable and a core size above 0.
bool coreDumpsAllowed();

}  // namespace kestrelle::services
