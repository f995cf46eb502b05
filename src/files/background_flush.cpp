// SPDX-License-Identifier: MIT
#include "files/background_flush.h"

#include <unistd.h>

#include <cerrno>

namespace kestrelle::files {

BackgroundFlush::BackgroundFlush(int fd, std::uint64_t interval)
    : fd_(fd), interval_(interval), thread_([this](std::stop_token stop) { run(stop); }) {}

void BackgroundFlush::written(std::uint64_t total) {
    const std::lock_guard lock(mutex_);
    written_ = total;
    if (written_ - flushed_ >= interval_) due_.notify_one();
}

int BackgroundFlush::finish() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    return error_;
}

void BackgroundFlush::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // The wait ends false only once stopped with no flush due: finish() still lets the last one
    // run, so that its error is known.
    while (due_.wait(lock, stop, [this] { return written_ - flushed_ >= interval_; })) {
        const std::uint64_t flushing = written_;
        lock.unlock();
        const int error = ::fdatasync(fd_) == 0 ? 0 : errno;
        lock.lock();
        flushed_ = flushing;
        if (error != 0) {
            error_ = error;
            return;
        }
    }
}

}  // namespace kestrelle::files
