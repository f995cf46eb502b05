// SPDX-License-Identifier: MIT
#pragma once

#include "services/clock.h"

namespace kestrelle::services {

// The local time of day from the system clock.
class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() const override;
};

}  // namespace kestrelle::services
