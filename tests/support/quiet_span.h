// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <optional>
#include <utility>

namespace kestrelle::test_support {

// This process's processor time so far, user and system, in milliseconds.
double processorMilliseconds();

// Tells when a program is idle from samples of the time and of its processor time: its
// processor time grew by at most `busiestMs` over the last `spanMs`. Qt lays a rich text out
// from its timers after the call that set it returns, so a repaint alone does not tell the work
// done.
class QuietSpan {
public:
    QuietSpan(double spanMs, double busiestMs) : spanMs_(spanMs), busiestMs_(busiestMs) {}

    // Takes a sample at `nowMs` (any clock that only goes forward); once the span before it was
    // quiet, gives the time that span began.
    std::optional<double> sample(double nowMs);

private:
    double spanMs_;
    double busiestMs_;
    std::deque<std::pair<double, double>> samples_;  // (time, processor time)
};

}  // namespace kestrelle::test_support
