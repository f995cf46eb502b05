// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

namespace kestrelle::files {

// Makes a file that is being written durable part by part, on a thread of its own: each time
// `interval` more bytes have been written, it calls fdatasync on the file while the writing goes
// on. On a disk whose cache flush costs about as much as the writing itself, the flush of a large
// file then runs beside the work, and the final fsync waits for the last part only.
class BackgroundFlush {
public:
    // Output files flush in parts of this size; smaller ones only at their commit.
    static constexpr std::uint64_t kOutputInterval = std::uint64_t{32} << 20;

    // The file descriptor must stay open until finish() or destruction.
    BackgroundFlush(int fd, std::uint64_t interval);
    BackgroundFlush(const BackgroundFlush&) = delete;
    BackgroundFlush& operator=(const BackgroundFlush&) = delete;

    // How many bytes the file holds now.
    void written(std::uint64_t total);
    // Stops the flushing, after a flush that is due, and waits for it; gives the errno of the
    // flush that failed, or 0. A failed writeback is reported to one fdatasync only, so it must
    // not be lost here.
    int finish();

private:
    void run(std::stop_token stop);

    int fd_;
    std::uint64_t interval_;
    std::mutex mutex_;
    std::condition_variable_any due_;
    std::uint64_t written_ = 0;
    std::uint64_t flushed_ = 0;
    int error_ = 0;
    std::jthread thread_;  // last: stopped and joined before the rest goes
};

}  // namespace kestrelle::files
