// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "engine/file_work.h"
#include "platform/window.h"

namespace kestrelle::dialogs {

// Shows the engine's progress on a progress bar, call for call.
class ProgressBarSink : public files::ProgressSink {
public:
    explicit ProgressBarSink(platform::ProgressBar& bar) : bar_(bar) {}
    void range(std::int64_t min, std::int64_t max) override;
    void value(std::int64_t value) override;

private:
    platform::ProgressBar& bar_;
};

}  // namespace kestrelle::dialogs
