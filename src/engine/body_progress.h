// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "engine/concurrent_count.h"
#include "engine/file_work.h"
#include "engine/line_count.h"
#include "files/source_reader.h"

namespace kestrelle::engine {

// The line numbers that the body pass shows while the count may still be under way: until it
// is known, the lines started are only counted; then the range comes, the numbers held back
// follow in order, and from there on each line shows its number as it starts. The sink is
// called on the calling thread only, in the order of a pass that counted first.
class BodyProgress {
public:
    // Protect shows value 1 right after the range; unprotect does not.
    enum class AfterRange { Nothing, ValueOne };

    BodyProgress(files::ProgressSink& sink, ConcurrentCount& count, AfterRange afterRange)
        : sink_(sink), count_(count), afterRange_(afterRange) {}

    void lineStarted() {
        if (known_)
            sink_.value(numbers_.next());
        else
            ++heldBack_;
    }

    // For every block: shows the range once the count is known; rethrows a failed count.
    void poll() {
        if (!known_ && count_.ready()) show();
    }

    // At the end of the body pass: waits for the count if need be and gives it.
    Counted finish() {
        if (!known_) show();
        return counted_;
    }

private:
    void show() {
        counted_ = count_.get();
        known_ = true;
        sink_.range(1, counted_.lines);
        if (afterRange_ == AfterRange::ValueOne) sink_.value(1);
        numbers_ = LineNumbers(counted_.lines);
        for (; heldBack_ > 0; --heldBack_) sink_.value(numbers_.next());
    }

    files::ProgressSink& sink_;
    ConcurrentCount& count_;
    AfterRange afterRange_;
    bool known_ = false;
    Counted counted_;
    std::int64_t heldBack_ = 0;
    LineNumbers numbers_{0};
};

// Runs a body pass beside the count and shows the count as the last value. A body pass that
// fails stops the count at once; a count that had failed already would have ended the work
// before the body pass began, so its error wins over the body pass's.
template <class BodyPass>
void runBesideCount(files::ProgressSink& sink, ConcurrentCount& count,
                    BodyProgress::AfterRange afterRange, BodyPass bodyPass) {
    BodyProgress progress(sink, count, afterRange);
    std::int64_t lineCount = 0;
    try {
        lineCount = bodyPass(progress);
    } catch (...) {
        count.abandon();
        throw;
    }
    sink.value(lineCount);
}

// The end of a body pass that read `bytesRead` bytes of the file at `path`: the count's lines,
// once it is sure that both passes read the same file.
inline std::int64_t finishBody(BodyProgress& progress, std::uint64_t bytesRead,
                               const std::string& path) {
    const Counted counted = progress.finish();
    if (counted.bytes != bytesRead) throw files::changedWhileRead(path);
    return counted.lines;
}

}  // namespace kestrelle::engine
