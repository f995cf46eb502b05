// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>

#include "files/files.h"

namespace kestrelle::files {

// Writes full blocks to the output file on a second thread while the calling thread fills the
// next one. Copying a block into the page cache costs about as much processor time as
// translating it, and the disk takes the output faster than one core can do both.
//
// A write error is rethrown on the calling thread at the next hand-over or at finish().
// Destruction stops the thread without writing what is still queued and joins it, so the
// output file, which must outlive this, is never written to afterwards.
class BackgroundWriter {
public:
    // Blocks of `blockSize` bytes: smaller ones hold less memory, larger ones cost fewer calls.
    explicit BackgroundWriter(OutputFile& file, std::size_t blockSize);
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // The block to fill next: blockSize bytes that the writer thread does not touch.
    std::span<unsigned char> block() { return blockAt(handedOver_); }
    // Queues the first `used` bytes of block() for writing; block() is another one afterwards.
    void handOver(std::size_t used);
    // Waits until the output file has everything handed over.
    void finish();

private:
    static constexpr std::size_t kBlocks = 3;  // one filling, two on their way to the file

    std::span<unsigned char> blockAt(std::uint64_t number);
    void run(std::stop_token stop);

    OutputFile& file_;
    std::size_t blockSize_;
    std::unique_ptr<unsigned char[]> blocks_;
    std::array<std::size_t, kBlocks> used_{};
    std::uint64_t handedOver_ = 0;  // blocks, counted since the start
    std::uint64_t written_ = 0;
    std::exception_ptr error_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::jthread thread_;  // last: stopped and joined before the rest goes
};

}  // namespace kestrelle::files
