#include "engine/concurrent_count.h"

namespace kestrelle::engine {

ConcurrentCount::ConcurrentCount(std::unique_ptr<InputFile> file, Counting counting)
    : file_(std::move(file)), thread_([this, counting = std::move(counting)] {
          try {
              lines_ = counting(*file_, block_);
          } catch (...) {
              error_ = std::current_exception();
          }
          file_.reset();
          ready_.store(true, std::memory_order_release);
      }) {}

std::int64_t ConcurrentCount::get() {
    if (thread_.joinable()) thread_.join();
    if (error_) std::rethrow_exception(error_);
    return lines_;
}

}  // namespace kestrelle::engine
