#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kestrelle::platform::qt {

// A flag raised at a steady pace by a thread of its own. The interface thread, busy with
// file work that reports progress millions of times, asks "is it time to repaint?" by
// reading this flag: a fraction of the cost of reading a clock on every call.
class PaceFlag {
public:
    explicit PaceFlag(std::chrono::milliseconds interval);

    // True when the flag was raised since it was last taken; lowers it.
    bool take() {
        return raised_.load(std::memory_order_relaxed) &&
               raised_.exchange(false, std::memory_order_relaxed);
    }

private:
    std::atomic<bool> raised_{true};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread pacer_;  // declared last: stopped and joined before the rest goes
};

}  // namespace kestrelle::platform::qt
