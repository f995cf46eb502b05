// SPDX-License-Identifier: MIT
#include "engine/concurrent_count.h"

namespace kestrelle::engine {

// Runs the counting on its own thread, which leaves either a result or an exception behind for
// get() to hand over after joining.
ConcurrentCount::ConcurrentCount(std::unique_ptr<files::InputFile> file, Counting counting)
    : file_(std::move(file)), thread_([this, counting = std::move(counting)](std::stop_token stop) {
          try {
              counted_ = counting(*file_, block_, stop);
          } catch (...) {
              error_ = std::current_exception();
          }
          file_.reset();
          ready_.store(true, std::memory_order_release);
      }) {}

Counted ConcurrentCount::get() {
    // Already joined when abandon() follows a get(), so a second call gives the same outcome
    // again.
    if (thread_.joinable()) thread_.join();
    if (error_) std::rethrow_exception(error_);
    return counted_;
}

void ConcurrentCount::abandon() {
    thread_.request_stop();
    get();
}

}  // namespace kestrelle::engine
