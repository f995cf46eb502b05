// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <atomic>
#include <functional>

#include "platform/wakeup.h"

namespace kestrelle::platform::qt {

// A call queued to an object of the interface thread; Qt drops the calls still queued to it when
// it goes, so none runs after the wakeup.
class QtWakeup final : public Wakeup {
public:
    explicit QtWakeup(std::function<void()> woken) : woken_(std::move(woken)) {}
    void wake() override;

private:
    QObject receiver_;
    std::function<void()> woken_;
    std::atomic<bool> pending_ = false;
};

}  // namespace kestrelle::platform::qt
