#include "engine/line_count.h"

#include <algorithm>
#include <cstring>

namespace kestrelle::engine {
namespace {

class Counter {
public:
    void lineStart() {}
    void content(std::span<const unsigned char>) {}
    void lineEnd() { ++lines_; }
    std::int64_t lines() const { return lines_; }

private:
    std::int64_t lines_ = 0;
};

// Whole blocks are checked for NUL at once, which is much cheaper than line by line.
std::int64_t count(InputFile& file, Block& block, const std::string* textPath) {
    Counter counter;
    LineSplitter splitter(counter);
    for (std::uint64_t left = file.lengthWhenOpened(); left > 0;) {
        const std::size_t size =
            file.read(block.whole().first(std::min<std::uint64_t>(left, kBlockSize)));
        if (size == 0) break;
        left -= size;
        const auto bytes = block.whole().first(size);
        if (textPath != nullptr && std::memchr(bytes.data(), '\0', size) != nullptr)
            throw FileError(*textPath + " holds a NUL byte: not a text file");
        splitter.feed(bytes);
    }
    splitter.finish();
    return counter.lines();
}

}  // namespace

std::int64_t countLines(InputFile& file, Block& block) {
    return count(file, block, nullptr);
}

std::int64_t countTextLines(InputFile& file, Block& block, const std::string& path) {
    return count(file, block, &path);
}

}  // namespace kestrelle::engine
