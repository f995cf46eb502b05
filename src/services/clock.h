// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::services {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() const = 0;  // local time, fraction included
};

class RandomNumbers {
public:
    virtual ~RandomNumbers() = default;
    virtual void randomize(double seed) = 0;
    virtual double next() = 0;  // at least 0 and below 1
};

}  // namespace kestrelle::services
