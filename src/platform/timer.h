// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform {

// A single-shot timer whose handler runs on the interface thread, between events, never inside
// another call of the platform's. Made by Platform::makeTimer; the handler runs for as long as
// the timer lives.
class Timer {
public:
    virtual ~Timer() = default;
    // The handler runs once, `milliseconds` from now; a timer already running starts over.
    virtual void start(int milliseconds) = 0;
    // The handler does not run until the timer is started again.
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

}  // namespace kestrelle::platform
