// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>
#include <functional>

#include "platform/timer.h"

namespace kestrelle::platform::qt {

// A single-shot QTimer: its handler runs from the event loop.
class QtTimer final : public Timer {
public:
    explicit QtTimer(std::function<void()> timeout);

    void start(int milliseconds) override;
    void stop() override;
    bool running() const override;

private:
    QTimer timer_;
    std::function<void()> timeout_;
};

}  // namespace kestrelle::platform::qt
