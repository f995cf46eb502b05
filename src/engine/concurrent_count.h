// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include "engine/line_count.h"
#include "engine/line_splitter.h"
#include "files/files.h"

namespace kestrelle::engine {

// Runs the counting pass on a second thread while the calling thread runs the body pass: the
// body never depends on the count, only the progress numbers do, and the disk is faster than
// one core reading the file twice. The caller opens the file, so that the opens keep their
// order; it is closed as soon as the count ends. Destruction stops the count and waits for it.
class ConcurrentCount {
public:
    using Counting = std::function<Counted(files::InputFile&, files::Block&, std::stop_token)>;

    ConcurrentCount(std::unique_ptr<files::InputFile> file, Counting counting);

    // True once the count is known or has failed; cheap enough to ask for every block.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Waits for the count and gives it, or rethrows the failure of the counting pass.
    Counted get();
    // For a body pass that failed: stops the count at once and waits for its thread, then
    // rethrows the count's failure if it had failed before, since a count that came first would
    // have ended the work with it.
    void abandon();

private:
    std::unique_ptr<files::InputFile> file_;
    files::Block block_;
    Counted counted_;
    std::exception_ptr error_;
    std::atomic<bool> ready_ = false;
    std::jthread thread_;  // last: stopped and joined before the rest goes
};

}  // namespace kestrelle::engine
