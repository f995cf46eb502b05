// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

#include "platform/platform.h"

namespace kestrelle::editor {

// When an open encrypted document locks: after kIdleMinutesKey minutes without the user's input
// (by default kDefaultIdleMinutes; 0: never by time), when the desktop locks the screen or the
// session, and before the machine sleeps. Idle time is told by the platform's clock.
class LockTriggers {
public:
    static constexpr const char* kIdleMinutesKey = "lock/idleMinutes";
    static constexpr int kDefaultIdleMinutes = 10;

    // `due` is called when the document should lock, for as long as the triggers watch.
    LockTriggers(platform::Platform& platform, std::function<void()> due);

    // From now on; the idle time counts from now too.
    void start();
    void stop();
    bool watching() const { return signals_ != nullptr; }

private:
    void checkIdle();
    int idleMinutes() const;

    platform::Platform& platform_;
    std::function<void()> due_;
    std::unique_ptr<platform::LockSignals> signals_;
    std::unique_ptr<platform::Timer> idleCheck_;
};

}  // namespace kestrelle::editor
