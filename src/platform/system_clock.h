#pragma once

#include "platform/clock.h"

namespace kestrelle::platform {

// The local time of day from the system clock.
class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() const override;
};

}  // namespace kestrelle::platform
