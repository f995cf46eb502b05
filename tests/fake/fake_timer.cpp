// SPDX-License-Identifier: MIT
#include "fake/fake_timer.h"

#include <cmath>
#include <utility>

namespace kestrelle::fake {

namespace {
// The clock's reading of 0 stands for noon, so 43,200,000 ms later the sum is 86,400 s and fmod
// brings it back to 0, midnight.
constexpr double kNoon = 12 * 60 * 60;
constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr double kMillisecondsPerSecond = 1000;
}  // namespace

double TimerClockTime::secondsSinceMidnight() const {
    return std::fmod(kNoon + static_cast<double>(clock_.now()) / kMillisecondsPerSecond,
                     kSecondsPerDay);
}

void TimerClock::passTime(std::int64_t milliseconds) {
    const std::int64_t end = now_ + milliseconds;
    // The timers are searched afresh after each firing, because a handler may have changed the set
    // or the due times.
    for (;;) {
        FakeTimer* next = nullptr;
        for (FakeTimer* timer : timers_) {
            if (timer->running_ && timer->due_ <= end && (!next || timer->due_ < next->due_)) {
                next = timer;
            }
        }
        if (next == nullptr || !firing_) break;
        // Time moves before the handler runs, so a start() inside it counts from this due time: a
        // 100 ms timer that restarts itself fires at 100 and 200 during passTime(250).
        now_ = next->due_;
        // Cleared before the handler, so that a restart made there is kept.
        next->running_ = false;
        // The handler may start, stop or destroy any timer, this one included.
        next->timeout_();
    }
    now_ = end;
}

FakeTimer::FakeTimer(TimerClock& clock, std::function<void()> timeout)
    : clock_(clock), timeout_(std::move(timeout)) {
    clock_.timers_.insert(this);
}

FakeTimer::~FakeTimer() {
    clock_.timers_.erase(this);
}

void FakeTimer::start(int milliseconds) {
    running_ = true;
    due_ = clock_.now_ + milliseconds;
}

}  // namespace kestrelle::fake
