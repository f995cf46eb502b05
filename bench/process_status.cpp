// SPDX-License-Identifier: MIT
#include "process_status.h"

#include <fstream>
#include <string>

namespace kestrelle::bench {

long statusKiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // std::stol skips the padding after the name and stops before the unit: "VmRSS:    5120
        // kB" gives 5120.
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    }
    return 0;
}

}  // namespace kestrelle::bench
