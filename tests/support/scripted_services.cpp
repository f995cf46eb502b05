// SPDX-License-Identifier: MIT
#include "support/scripted_services.h"

#include <algorithm>

namespace kestrelle::test_support {

double ScriptedRandom::next() {
    const int digit = digits_.at(std::min(drawn_++, digits_.size() - 1));
    return (digit - 1) / 3.0 + 0.1;  // inside the third of [0, 1) that gives the digit
}

}  // namespace kestrelle::test_support
