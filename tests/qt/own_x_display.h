// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>
#include <string>

namespace kestrelle::qt_testing {

// An X display of the tests' own: Xvfb on a display number it picks itself, so that runs side
// by side never collide, stopped when this goes. Only under X is there a desktop selection
// (X PRIMARY) to test.
class OwnXDisplay {
public:
    OwnXDisplay();
    ~OwnXDisplay();
    OwnXDisplay(const OwnXDisplay&) = delete;
    OwnXDisplay& operator=(const OwnXDisplay&) = delete;

    // ":N" once the display takes clients; empty when Xvfb did not start or answer in time.
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

}  // namespace kestrelle::qt_testing
