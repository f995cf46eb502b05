// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

namespace kestrelle::bench {

// Runs the event loop until the program is idle: its processor time grew by at most 25 ms over
// half a second (Qt lays a rich text out from its timers after the call that set it returns, so
// a repaint alone does not tell the work done). Returns the milliseconds from `start` to the
// beginning of that quiet span. Needs a QApplication.
double millisecondsToIdle(std::chrono::steady_clock::time_point start);

}  // namespace kestrelle::bench
