// SPDX-License-Identifier: MIT
#pragma once

#include <sys/resource.h>

#include <string>

namespace kestrelle::test_support {

// The soft "Max core file size" that /proc/self/limits shows: "0", "unlimited" or a size.
std::string coreLimitShown();

// Lets this process and the programs it starts write core files, as far as the hard limit
// allows, for as long as it lives.
class CoreDumpsAllowed {
public:
    CoreDumpsAllowed();
    ~CoreDumpsAllowed();
    CoreDumpsAllowed(const CoreDumpsAllowed&) = delete;
    CoreDumpsAllowed& operator=(const CoreDumpsAllowed&) = delete;
    // False when the hard limit is 0: no core file could be written anyway.
    bool possible() const { return before_.rlim_max > 0; }

private:
    rlimit before_{};
};

}  // namespace kestrelle::test_support
