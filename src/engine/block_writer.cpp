// SPDX-License-Identifier: MIT
#include "engine/block_writer.h"

#include <algorithm>

namespace kestrelle::engine {

BlockWriter::BlockWriter(OutputFile& file) : writer_(file), block_(writer_.block()) {}

void BlockWriter::put(std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        if (used_ == block_.size()) handOver();
        const std::size_t count = std::min(bytes.size(), block_.size() - used_);
        std::copy_n(bytes.data(), count, block_.data() + used_);
        used_ += count;
        bytes = bytes.subspan(count);
    }
}

void BlockWriter::putTranslated(std::span<const unsigned char> bytes, const ByteTable& table) {
    putThrough(bytes, [&](const unsigned char* in, std::size_t n, unsigned char* out) {
        translate(in, n, out, table);
    });
}

void BlockWriter::putTranslated(std::span<const unsigned char> bytes, const PairTable& table) {
    putThrough(bytes, [&](const unsigned char* in, std::size_t n, unsigned char* out) {
        table.translate(in, n, out);
    });
}

template <class Translate>
void BlockWriter::putThrough(std::span<const unsigned char> bytes, Translate translate) {
    while (!bytes.empty()) {
        if (used_ == block_.size()) handOver();
        const std::size_t count = std::min(bytes.size(), block_.size() - used_);
        translate(bytes.data(), count, block_.data() + used_);
        used_ += count;
        bytes = bytes.subspan(count);
    }
}

void BlockWriter::putLineEnd() {
    if (block_.size() - used_ < 2) handOver();
    block_[used_++] = '\r';
    block_[used_++] = '\n';
}

void BlockWriter::finish() {
    if (used_ > 0) handOver();
    writer_.finish();
}

void BlockWriter::handOver() {
    writer_.handOver(used_);
    block_ = writer_.block();
    used_ = 0;
}

}  // namespace kestrelle::engine
