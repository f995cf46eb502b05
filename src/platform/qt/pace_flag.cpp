/*
 * A thread waits one interval at a time and raises the flag after each, until a stop request ends
 * the wait early.
 */
#include "platform/qt/pace_flag.h"

namespace kestrelle::platform::qt {

PaceFlag::PaceFlag(std::chrono::milliseconds interval)
    : pacer_([this, interval](std::stop_token stop) {
          std::unique_lock lock(mutex_);
          while (!wake_.wait_for(lock, stop, interval, [&stop] { return stop.stop_requested(); })) {
              raised_.store(true, std::memory_order_relaxed);
          }
      }) {}

}  // namespace kestrelle::platform::qt
