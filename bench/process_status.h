// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace kestrelle::bench {

// A figure of the kernel's account of this process (/proc/self/status), in KiB: "VmRSS:",
// "VmHWM:"; 0 when it has none of that name.
long statusKiB(std::string_view field);

}  // namespace kestrelle::bench
