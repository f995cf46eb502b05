// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform {

// Brings word of work done away from the interface thread back to it. wake() may be called from
// any thread and returns at once; the handler given at its making then runs on the interface
// thread, between events, once for any number of wakes since it last began. It never runs after
// the wakeup is destroyed, which must not happen while another thread may still call wake().
class Wakeup {
public:
    virtual ~Wakeup() = default;
    virtual void wake() = 0;
};

}  // namespace kestrelle::platform
