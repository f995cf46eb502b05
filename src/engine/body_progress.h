#pragma once

#include <cstdint>

#include "engine/concurrent_count.h"
#include "engine/file_work.h"
#include "engine/line_count.h"

namespace kestrelle::engine {

// The line numbers that the body pass shows while the count may still be under way: until it
// is known, the lines started are only counted; then the range comes, the numbers held back
// follow in order, and from there on each line shows its number as it starts. The sink is
// called on the calling thread only, in the order of a pass that counted first.
class BodyProgress {
public:
    // Protect shows value 1 right after the range; unprotect does not.
    enum class AfterRange { Nothing, ValueOne };

    BodyProgress(ProgressSink& sink, ConcurrentCount& count, AfterRange afterRange)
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
    std::int64_t finish() {
        if (!known_) show();
        return lineCount_;
    }

private:
    void show() {
        lineCount_ = count_.get();
        known_ = true;
        sink_.range(1, lineCount_);
        if (afterRange_ == AfterRange::ValueOne) sink_.value(1);
        numbers_ = LineNumbers(lineCount_);
        for (; heldBack_ > 0; --heldBack_) sink_.value(numbers_.next());
    }

    ProgressSink& sink_;
    ConcurrentCount& count_;
    AfterRange afterRange_;
    bool known_ = false;
    std::int64_t lineCount_ = 0;
    std::int64_t heldBack_ = 0;
    LineNumbers numbers_{0};
};

// Runs a body pass beside the count and shows the count as the last value. A failed count
// would have ended the work before the body pass began, so its error wins over the body pass's.
template <class BodyPass>
void runBesideCount(ProgressSink& sink, ConcurrentCount& count, BodyProgress::AfterRange afterRange,
                    BodyPass bodyPass) {
    BodyProgress progress(sink, count, afterRange);
    std::int64_t lineCount = 0;
    try {
        lineCount = bodyPass(progress);
    } catch (...) {
        count.get();
        throw;
    }
    sink.value(lineCount);
}

}  // namespace kestrelle::engine
