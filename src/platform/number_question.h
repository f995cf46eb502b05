// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::platform {

// What the small modal number window asks. Its box takes only whole numbers from minimum to
// maximum: one outside that range cannot be typed, and the prompt is expected to say the range.
struct NumberQuestion {
    std::string caption;
    std::string prompt;
    long value = 0;  // shown at first
    long minimum = 0;
    long maximum = 0;
};

}  // namespace kestrelle::platform
