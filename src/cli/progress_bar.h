// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/file_work.h"

namespace kestrelle::cli {

// A one-line bar on a terminal, like the dialogs' "Progress Indicator". The engine reports
// every line, millions of times for a large file, so value() is one comparison until the next
// redraw is due; redraws come at most ten times a second. The line is cleared when done.
class ProgressBar final : public files::ProgressSink {
public:
    explicit ProgressBar(std::FILE* terminal);
    ~ProgressBar() override;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void range(std::int64_t min, std::int64_t max) override;
    void value(std::int64_t value) override;

private:
    void drawIfDue(std::int64_t value);
    void draw(std::int64_t value);

    std::FILE* terminal_;
    std::int64_t min_ = 0;
    std::int64_t max_ = 100;
    std::int64_t step_ = 1;
    std::int64_t nextLook_ = 0;
    std::chrono::steady_clock::time_point nextDraw_{};
    bool drawn_ = false;
};

// The bar when standard error is a terminal and the file is large enough for it to matter;
// otherwise a sink that shows nothing.
std::unique_ptr<files::ProgressSink> progressFor(const std::string& path);

}  // namespace kestrelle::cli
