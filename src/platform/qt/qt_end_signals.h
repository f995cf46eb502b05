// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "platform/end_signals.h"

namespace kestrelle::platform::qt {

// The end signals through a pipe into the event loop, as Qt's "Calling Qt Functions From Unix
// Signal Handlers" shows: the handler only writes the signal's number to the pipe, which is all
// a signal handler may safely do, and a socket notifier reads it between events. signalfd would
// need the signals blocked in every thread, Qt's own included, from before they start.
class QtEndSignals final : public EndSignals {
public:
    explicit QtEndSignals(std::function<void(EndSignal)> raised);
    ~QtEndSignals() override;
    QtEndSignals(const QtEndSignals&) = delete;
    QtEndSignals& operator=(const QtEndSignals&) = delete;

    // The signal that came, handed to every watch there is.
    static void deliver(EndSignal signal);

private:
    std::function<void(EndSignal)> raised_;
};

}  // namespace kestrelle::platform::qt
