// SPDX-License-Identifier: MIT
#include "files/background_writer.h"

namespace kestrelle::files {

BackgroundWriter::BackgroundWriter(OutputFile& file, std::size_t blockSize)
    : file_(file),
      blockSize_(blockSize),
      blocks_(std::make_unique_for_overwrite<unsigned char[]>(kBlocks * blockSize)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

std::span<unsigned char> BackgroundWriter::blockAt(std::uint64_t number) {
    return {blocks_.get() + number % kBlocks * blockSize_, blockSize_};
}

void BackgroundWriter::handOver(std::size_t used) {
    std::unique_lock lock(mutex_);
    used_[handedOver_ % kBlocks] = used;
    ++handedOver_;
    changed_.notify_all();
    // With handedOver_ at 3 and written_ at 0, the next block would share slot 0 with one still
    // unwritten, so this waits until written_ is 1.
    changed_.wait(lock, [this] { return error_ || handedOver_ - written_ < kBlocks; });
    if (error_) std::rethrow_exception(error_);
}

void BackgroundWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return error_ || written_ == handedOver_; });
    if (error_) std::rethrow_exception(error_);
}

void BackgroundWriter::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return written_ != handedOver_; }) &&
           !stop.stop_requested()) {
        const auto bytes = blockAt(written_).first(used_[written_ % kBlocks]);
        lock.unlock();
        try {
            file_.write(bytes);
        } catch (...) {
            lock.lock();
            error_ = std::current_exception();
            changed_.notify_all();
            return;
        }
        lock.lock();
        // Counted only after the write, so that the caller cannot refill the slot while it is read
        // without the lock.
        ++written_;
        changed_.notify_all();
    }
}

}  // namespace kestrelle::files
