// SPDX-License-Identifier: MIT
#include "services/core_dumps.h"

#include <sys/prctl.h>

namespace kestrelle::services {

CoreDumpsOff::CoreDumpsOff() : dumpableBefore_(::prctl(PR_GET_DUMPABLE)) {
    ::getrlimit(RLIMIT_CORE, &coreLimitBefore_);
    ::prctl(PR_SET_DUMPABLE, 0);
    // The soft limit only: an unprivileged process could not raise a hard limit of 0 again.
    rlimit none = coreLimitBefore_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_CORE, &none);
}

CoreDumpsOff::~CoreDumpsOff() {
    ::setrlimit(RLIMIT_CORE, &coreLimitBefore_);
    if (dumpableBefore_ > 0) ::prctl(PR_SET_DUMPABLE, dumpableBefore_);
}

bool coreDumpsAllowed() {
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    return ::prctl(PR_GET_DUMPABLE) > 0 && core.rlim_cur > 0;
}

}  // namespace kestrelle::services
