// SPDX-License-Identifier: MIT
#include "support/core_dump_state.h"

#include <fstream>
#include <sstream>

namespace kestrelle::test_support {

// Reads the soft core-file limit from the kernel's text table, and raises it to the hard limit
// while a guard object lives, putting back the pair saved at construction.
std::string coreLimitShown() {
    std::ifstream limits("/proc/self/limits");
    const std::string name = "Max core file size";
    for (std::string line; std::getline(limits, line);) {
        if (!line.starts_with(name)) continue;
        // The name itself holds spaces, so it is cut off before the first word is taken.
        std::istringstream fields(line.substr(name.size()));
        std::string soft;
        fields >> soft;
        return soft;
    }
    return {};
}

CoreDumpsAllowed::CoreDumpsAllowed() {
    ::getrlimit(RLIMIT_CORE, &before_);
    rlimit allowed = before_;
    allowed.rlim_cur = before_.rlim_max;
    ::setrlimit(RLIMIT_CORE, &allowed);
}

CoreDumpsAllowed::~CoreDumpsAllowed() {
    ::setrlimit(RLIMIT_CORE, &before_);
}

}  // namespace kestrelle::test_support
