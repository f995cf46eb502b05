// SPDX-License-Identifier: MIT
#include "support/quiet_span.h"

#include <sys/resource.h>

namespace kestrelle::test_support {

// Finds a stretch in which this process used little processor time. Each sample pairs the caller's
// clock with the user and system time used so far, and the difference between the oldest and
// newest kept samples is the work done between them.
double processorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_usec) / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::optional<double> QuietSpan::sample(double nowMs) {
    samples_.emplace_back(nowMs, processorMilliseconds());
    while (samples_.size() > 1 && nowMs - samples_[1].first >= spanMs_) samples_.pop_front();
    // With a span of 1000 and samples at 0, 400 and 900, one at 1450 drops 0 and measures from
    // 400.
    if (nowMs - samples_.front().first >= spanMs_ &&
        samples_.back().second - samples_.front().second <= busiestMs_) {
        return samples_.front().first;
    }
    return std::nullopt;
}

}  // namespace kestrelle::test_support
