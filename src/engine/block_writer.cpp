#include "engine/block_writer.h"

#include <algorithm>

#include "engine/line_splitter.h"

namespace kestrelle::engine {

BlockWriter::BlockWriter(OutputFile& file)
    : file_(file), block_(std::make_unique_for_overwrite<unsigned char[]>(kBlockSize)) {}

void BlockWriter::put(std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        if (used_ == kBlockSize) flush();
        const std::size_t count = std::min(bytes.size(), kBlockSize - used_);
        std::copy_n(bytes.data(), count, block_.get() + used_);
        used_ += count;
        bytes = bytes.subspan(count);
    }
}

void BlockWriter::putTranslated(std::span<const unsigned char> bytes, const ByteTable& table) {
    while (!bytes.empty()) {
        if (used_ == kBlockSize) flush();
        const std::size_t count = std::min(bytes.size(), kBlockSize - used_);
        translate(bytes.data(), count, block_.get() + used_, table);
        used_ += count;
        bytes = bytes.subspan(count);
    }
}

void BlockWriter::putLineEnd() {
    if (kBlockSize - used_ < 2) flush();
    block_[used_++] = '\r';
    block_[used_++] = '\n';
}

void BlockWriter::flush() {
    file_.write({block_.get(), used_});
    used_ = 0;
}

}  // namespace kestrelle::engine
