// SPDX-License-Identifier: MIT
#include "editor/lock_triggers.h"

#include <cmath>

#include "editor/whole_number_setting.h"

namespace kestrelle::editor {

namespace {

constexpr double kSecondsPerMinute = 60;
constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr double kMillisecondsPerSecond = 1000;
// A day: the clock tells the time of day alone, so a longer pause could not be told.
constexpr int kLongestIdleMinutes = 24 * 60 - 1;

// The clock starts again at midnight.
double secondsBetween(double earlier, double later) {
    const double seconds = later - earlier;
    return seconds < 0 ? seconds + kSecondsPerDay : seconds;
}

}  // namespace

LockTriggers::LockTriggers(platform::Platform& platform, std::function<void()> due)
    : platform_(platform),
      due_(std::move(due)),
      idleCheck_(platform.makeTimer([this] { checkIdle(); })) {}

void LockTriggers::start() {
    signals_ = platform_.watchLockSignals([this](platform::LockSignal) { due_(); });
    checkIdle();
}

void LockTriggers::stop() {
    idleCheck_->stop();
    signals_.reset();
}

// Looks again when the limit would be reached if no input came meanwhile.
void LockTriggers::checkIdle() {
    const int minutes = idleMinutes();
    if (minutes == 0 || !signals_) return;
    const double limit = minutes * kSecondsPerMinute;
    const double idle =
        secondsBetween(signals_->lastInputTime(), platform_.clock().secondsSinceMidnight());
    if (idle >= limit) {
        due_();
        return;
    }
    idleCheck_->start(static_cast<int>(std::ceil((limit - idle) * kMillisecondsPerSecond)));
}

int LockTriggers::idleMinutes() const {
    return wholeNumberSetting(platform_.settings(), kIdleMinutesKey, kDefaultIdleMinutes,
                              kLongestIdleMinutes);
}

}  // namespace kestrelle::editor
