// SPDX-License-Identifier: MIT
#include "dialogs/progress_bar_sink.h"

namespace kestrelle::dialogs {

// Forwards progress limits and positions to the bar as doubles, which hold whole numbers exactly
// up to 2^53.
void ProgressBarSink::range(std::int64_t min, std::int64_t max) {
    bar_.setMin(static_cast<double>(min));
    bar_.setMax(static_cast<double>(max));
}

void ProgressBarSink::value(std::int64_t value) {
    bar_.setValue(static_cast<double>(value));
}

}  // namespace kestrelle::dialogs
