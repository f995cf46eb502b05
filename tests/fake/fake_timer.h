// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "platform/timer.h"
#include "services/clock.h"

namespace kestrelle::fake {

class FakeTimer;

// The scripted clock that the fake timers run on: time stands still until the test moves it
// on, and every timer that runs out on the way fires then, in the order of their times.
class TimerClock {
public:
    TimerClock() = default;
    TimerClock(const TimerClock&) = delete;
    TimerClock& operator=(const TimerClock&) = delete;

    std::int64_t now() const { return now_; }  // milliseconds since the clock was made
    void passTime(std::int64_t milliseconds);
    // No timer fires once the program has ended.
    void stopFiring() { firing_ = false; }

private:
    friend class FakeTimer;
    std::int64_t now_ = 0;
    bool firing_ = true;
    std::set<FakeTimer*> timers_;
};

// The platform's clock, on the timers' time: it tells noon when the clock is made, and moves on
// as time passes, round midnight if it comes.
class TimerClockTime final : public services::Clock {
public:
    explicit TimerClockTime(const TimerClock& clock) : clock_(clock) {}
    double secondsSinceMidnight() const override;

private:
    const TimerClock& clock_;
};

class FakeTimer final : public platform::Timer {
public:
    FakeTimer(TimerClock& clock, std::function<void()> timeout);
    ~FakeTimer() override;
    FakeTimer(const FakeTimer&) = delete;
    FakeTimer& operator=(const FakeTimer&) = delete;

    void start(int milliseconds) override;
    void stop() override { running_ = false; }
    bool running() const override { return running_; }

private:
    friend class TimerClock;
    TimerClock& clock_;
    std::function<void()> timeout_;
    bool running_ = false;
    std::int64_t due_ = 0;
};

}  // namespace kestrelle::fake
