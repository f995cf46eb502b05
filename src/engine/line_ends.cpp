// SPDX-License-Identifier: MIT
#include "engine/line_ends.h"

#include <cstring>

namespace kestrelle::engine {
namespace {

// Counted in a byte per chunk, which vector code adds up lane by lane; a chunk must stay below
// 256 bytes so that the byte cannot overflow.
constexpr std::size_t kChunk = 128;

}  // namespace

std::size_t countCarriageReturns(std::span<const unsigned char> bytes) {
    const unsigned char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t count = 0;
    std::size_t offset = 0;
    for (; offset + kChunk <= size; offset += kChunk) {
        unsigned char inChunk = 0;
        for (std::size_t i = 0; i < kChunk; ++i) inChunk += data[offset + i] == '\r';
        count += inChunk;
    }
    for (; offset < size; ++offset) count += data[offset] == '\r';
    return count;
}

void LineEndCounter::feed(std::span<const unsigned char> bytes) {
    if (lineFeedMayFollow_ && !bytes.empty()) {
        if (bytes.front() == '\n') bytes = bytes.subspan(1);
        lineFeedMayFollow_ = false;
    }
    if (bytes.empty()) return;
    const std::size_t ends = countCarriageReturns(bytes);
    if (ends == 0) {
        lineOpen_ = true;
        return;
    }
    ended_ += static_cast<std::int64_t>(ends);
    const auto* lastEnd =
        static_cast<const unsigned char*>(memrchr(bytes.data(), '\r', bytes.size()));
    auto after = bytes.subspan(static_cast<std::size_t>(lastEnd - bytes.data()) + 1);
    lineFeedMayFollow_ = after.empty();
    if (!after.empty() && after.front() == '\n') after = after.subspan(1);
    lineOpen_ = !after.empty();
}

}  // namespace kestrelle::engine
