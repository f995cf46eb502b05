// SPDX-License-Identifier: MIT
#include "cli/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace kestrelle::cli {

namespace {

// Draws a one-line progress bar for long file work, or swallows the reports when a bar is not
// worthwhile. The work first gives a range and then a stream of values. Two gates keep that stream
// cheap: a value must reach the next look before the clock is read, and the clock must reach the
// next draw before text is written. The sink must be destroyed before other text goes to the
// terminal, since that clears the line.
constexpr auto redrawInterval = std::chrono::milliseconds(100);
constexpr int barWidth = 40;
// How many times per range value() looks at the clock at most.
constexpr std::int64_t looksPerRange = 1000;
// Smaller files are done before a bar would be worth seeing.
constexpr std::uintmax_t smallestFileWithBar = 4 * 1024 * 1024;

class NoProgress final : public files::ProgressSink {
public:
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override {}
};

}  // namespace

ProgressBar::ProgressBar(std::FILE* terminal) : terminal_(terminal) {}

ProgressBar::~ProgressBar() {
    if (drawn_) std::fputs("\r\x1b[K", terminal_);
}

void ProgressBar::range(std::int64_t min, std::int64_t max) {
    min_ = min;
    max_ = max;
    // A range of 5,000,000 gives a step of 5,000. Ranges under 1,000 would give 0, so the step is
    // held at 1 or more.
    step_ = std::max<std::int64_t>(1, (max - min) / looksPerRange);
    nextLook_ = min;
}

void ProgressBar::value(std::int64_t value) {
    if (value < nextLook_) return;
    drawIfDue(value);
}

void ProgressBar::drawIfDue(std::int64_t value) {
    nextLook_ = value + step_;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextDraw_) return;
    nextDraw_ = now + redrawInterval;
    draw(value);
}

void ProgressBar::draw(std::int64_t value) {
    const std::int64_t span = max_ - min_;
    const std::int64_t done =
        std::clamp<std::int64_t>(value - min_, 0, std::max<std::int64_t>(span, 0));
    // For 0 to 5,000,000, the value 1,500,000 gives 30 percent, hence 12 marks and 28 spaces. An
    // empty range shows as 100 and avoids dividing by zero.
    const int percent = span > 0 ? static_cast<int>(done * 100 / span) : 100;
    const int filled = percent * barWidth / 100;
    std::string line = "\rProgress Indicator [";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(barWidth - filled), ' ');
    line += "] " + std::to_string(percent) + "%";
    std::fputs(line.c_str(), terminal_);
    std::fflush(terminal_);
    drawn_ = true;
}

std::unique_ptr<files::ProgressSink> progressFor(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The error is tested first because a failed file_size returns the largest value, which would
    // pass as a large file.
    if (!error && size >= smallestFileWithBar && ::isatty(STDERR_FILENO)) {
        return std::make_unique<ProgressBar>(stderr);
    }
    return std::make_unique<NoProgress>();
}

}  // namespace kestrelle::cli
