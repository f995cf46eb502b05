// SPDX-License-Identifier: MIT
#include "age/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace kestrelle::age {
namespace {

// Enough for any header line; payload blocks larger than this go straight to their buffer.
constexpr std::size_t kBufferSize = 4096;

}  // namespace

std::size_t FileSource::read(std::span<unsigned char> buffer) {
    std::size_t filled = 0;
    // One read may give less than was asked, so it goes on until the buffer is full or a read
    // gives nothing; callers take a short count as the end.
    while (filled < buffer.size()) {
        const std::size_t count = file_.read(buffer.subspan(filled));
        if (count == 0) break;
        filled += count;
    }
    bytesRead_ += filled;
    return filled;
}

std::size_t MemorySource::read(std::span<unsigned char> buffer) {
    const std::size_t count = std::min(buffer.size(), left_.size());
    std::copy_n(left_.begin(), count, buffer.begin());
    left_ = left_.subspan(count);
    return count;
}

ByteReader::ByteReader(ByteSource& source)
    : source_(source), buffer_(std::make_unique_for_overwrite<unsigned char[]>(kBufferSize)) {}

// Moves the unread bytes to the front and reads more behind them, so a span from peek() does not
// survive it. The buffer must not be full: a read into no room gives 0, which would pass for the
// end.
bool ByteReader::refill() {
    if (start_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    const std::size_t count = source_.read({buffer_.get() + end_, kBufferSize - end_});
    end_ += count;
    return count > 0;
}

ByteReader::Line ByteReader::readLine(std::size_t maxLength) {
    Line line{{}, false};
    for (;;) {
        const unsigned char* first = buffer_.get() + start_;
        const unsigned char* last = buffer_.get() + end_;
        const unsigned char* lineFeed = std::find(first, last, '\n');
        line.text.append(first, lineFeed);
        start_ = static_cast<std::size_t>(lineFeed - buffer_.get());
        // Tested before the line feed is looked at, so a line that is too long comes back as not
        // ended even if its LF was found, and that LF stays unread.
        if (line.text.size() > maxLength) return line;
        if (lineFeed != last) {
            ++start_;
            line.ended = true;
            return line;
        }
        if (!refill()) return line;
    }
}

std::size_t ByteReader::read(std::span<unsigned char> buffer) {
    const std::size_t buffered = std::min(buffer.size(), end_ - start_);
    std::copy_n(buffer_.get() + start_, buffered, buffer.begin());
    start_ += buffered;
    if (buffered == buffer.size()) return buffered;
    // The buffer is empty by now, so the rest can come straight from the source without getting
    // out of order.
    return buffered + source_.read(buffer.subspan(buffered));
}

std::span<const unsigned char> ByteReader::peek(std::size_t count) {
    count = std::min(count, kBufferSize);
    // Each refill may add only part of what is missing. At the end of the input the span is
    // shorter than asked, or empty.
    while (end_ - start_ < count && refill()) {
    }
    return {buffer_.get() + start_, std::min(count, end_ - start_)};
}

}  // namespace kestrelle::age
