// SPDX-License-Identifier: MIT
#pragma once

#include <random>

#include "services/clock.h"

namespace kestrelle::services {

// Random numbers from a standard engine; the same seed gives the same sequence.
class RandomGenerator final : public RandomNumbers {
public:
    void randomize(double seed) override;
    double next() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace kestrelle::services
