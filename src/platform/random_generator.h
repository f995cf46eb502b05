#pragma once

#include <random>

#include "platform/clock.h"

namespace kestrelle::platform {

// Random numbers from a standard engine; the same seed gives the same sequence.
class RandomGenerator final : public RandomNumbers {
public:
    void randomize(double seed) override;
    double next() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace kestrelle::platform
