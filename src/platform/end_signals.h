// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform {

// The system's word that the program is to end now: the session ends or the machine shuts down
// (SIGTERM), the terminal it runs in closed (SIGHUP), or Ctrl+C in it (SIGINT).
enum class EndSignal { Terminate, HangUp, Interrupt };

// While it lives, the end signals no longer end the program at once: each is handed to the
// watch's handler on the interface thread, between events, which ends the program itself once
// the user's work is safe. When the last watch ends, the signals end the program at once again.
class EndSignals {
public:
    virtual ~EndSignals() = default;
};

}  // namespace kestrelle::platform
