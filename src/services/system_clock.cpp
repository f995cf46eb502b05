// SPDX-License-Identifier: MIT
#include "services/system_clock.h"

#include <chrono>
#include <ctime>

namespace kestrelle::services {

double SystemClock::secondsSinceMidnight() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t wholeSeconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&wholeSeconds, &local);
    // to_time_t may round; the fraction is taken against the second it chose.
    const duration<double> fraction = now - system_clock::from_time_t(wholeSeconds);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction.count();
}

}  // namespace kestrelle::services
