// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "files/background_writer.h"
#include "files/block.h"
#include "files/files.h"

namespace kestrelle::files {

// Collects bytes in one block and hands the output file whole blocks, written in the
// background.
class BlockOutput {
public:
    explicit BlockOutput(OutputFile& file, std::size_t blockSize = kBlockSize)
        : writer_(file, blockSize), block_(writer_.block()) {}

    void put(std::span<const unsigned char> bytes) {
        putThrough(bytes, [](const unsigned char* in, std::size_t n, unsigned char* out) {
            std::copy_n(in, n, out);
        });
    }

    // Puts the bytes as `convert(in, n, out)` turns them, n at a time, into as many.
    template <class Convert>
    void putThrough(std::span<const unsigned char> bytes, Convert convert) {
        while (!bytes.empty()) {
            if (used_ == block_.size()) handOver();
            const std::size_t count = std::min(bytes.size(), block_.size() - used_);
            convert(bytes.data(), count, block_.data() + used_);
            used_ += count;
            bytes = bytes.subspan(count);
        }
    }

    // Room for `size` bytes in one piece, at most a block; they count as put.
    std::span<unsigned char> room(std::size_t size) {
        if (block_.size() - used_ < size) handOver();
        const auto piece = block_.subspan(used_, size);
        used_ += size;
        return piece;
    }

    // Hands over what is left and waits until the output file has it all.
    void finish() {
        if (used_ > 0) handOver();
        writer_.finish();
    }

private:
    void handOver() {
        writer_.handOver(used_);
        block_ = writer_.block();
        used_ = 0;
    }

    BackgroundWriter writer_;
    std::span<unsigned char> block_;
    std::size_t used_ = 0;
};

}  // namespace kestrelle::files
