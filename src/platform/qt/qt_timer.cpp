// SPDX-License-Identifier: MIT
#include "platform/qt/qt_timer.h"

#include <utility>

namespace kestrelle::platform::qt {

// Runs the handler once for each start that is left to elapse; start() on a running timer begins
// the wait again, and stop() drops the pending call.
QtTimer::QtTimer(std::function<void()> timeout) : timeout_(std::move(timeout)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { timeout_(); });
}

void QtTimer::start(int milliseconds) {
    timer_.start(milliseconds);
}

void QtTimer::stop() {
    timer_.stop();
}

bool QtTimer::running() const {
    return timer_.isActive();
}

}  // namespace kestrelle::platform::qt
