// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform {

// The desktop's word that the user is away, on which an open secret locks.
enum class LockSignal {
    ScreenLocked,   // the screen saver came on (org.freedesktop.ScreenSaver ActiveChanged true)
    SessionLocked,  // logind locked this process's session (org.freedesktop.login1.Session Lock)
    Sleeping,       // the machine is about to sleep (logind PrepareForSleep true)
};

// Watches for the user being away, for as long as it lives; the handler of a signal may end it.
// A desktop without the services that send the signals, or without a bus at all, simply never
// raises them.
class LockSignals {
public:
    virtual ~LockSignals() = default;
    // The moment of the user's last key, button, wheel or pointer move in the program's windows,
    // in seconds since midnight on the platform's clock; the moment the watch began until then.
    virtual double lastInputTime() const = 0;
};

}  // namespace kestrelle::platform
