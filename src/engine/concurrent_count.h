#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "engine/files.h"
#include "engine/line_splitter.h"

namespace kestrelle::engine {

// Runs the counting pass on a second thread while the calling thread runs the body pass: the
// body never depends on the count, only the progress numbers do, and the disk is faster than
// one core reading the file twice. The caller opens the file, so that the opens keep their
// order; it is closed as soon as the count ends. Destruction waits for that.
class ConcurrentCount {
public:
    using Counting = std::function<std::int64_t(InputFile&, Block&)>;

    ConcurrentCount(std::unique_ptr<InputFile> file, Counting counting);

    // True once the count is known or has failed; cheap enough to ask for every block.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Waits for the count and gives it, or rethrows the failure of the counting pass.
    std::int64_t get();

private:
    std::unique_ptr<InputFile> file_;
    Block block_;
    std::int64_t lines_ = 0;
    std::exception_ptr error_;
    std::atomic<bool> ready_ = false;
    std::jthread thread_;  // last: joined before the rest goes
};

}  // namespace kestrelle::engine
