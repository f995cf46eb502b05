// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "services/clock.h"

namespace kestrelle::test_support {

// A clock that always tells the same moment.
class ScriptedClock final : public services::Clock {
public:
    double secondsSinceMidnight() const override { return 43200.25; }
};

// A random generator that gives the scheme digits a test asks for, and keeps the seeds it was
// given.
class ScriptedRandom final : public services::RandomNumbers {
public:
    // Each draw gives the next digit of the list; draws past its end repeat the last one.
    explicit ScriptedRandom(std::vector<int> digitsDrawn = {1}) : digits_(std::move(digitsDrawn)) {}
    void randomize(double seed) override { seeds.push_back(seed); }
    double next() override;
    std::vector<double> seeds;

private:
    std::vector<int> digits_;
    std::size_t drawn_ = 0;
};

}  // namespace kestrelle::test_support
