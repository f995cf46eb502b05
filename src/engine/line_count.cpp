#include "engine/line_count.h"

#include <cstring>

namespace kestrelle::engine {
namespace {

class Counter {
public:
    explicit Counter(const std::string* textPath) : textPath_(textPath) {}
    void lineStart() {}
    void content(std::span<const unsigned char> piece) {
        if (textPath_ != nullptr && std::memchr(piece.data(), '\0', piece.size()) != nullptr)
            throw FileError(*textPath_ + " holds a NUL byte: not a text file");
    }
    void lineEnd() { ++lines_; }
    bool done() const { return false; }
    std::int64_t lines() const { return lines_; }

private:
    const std::string* textPath_;
    std::int64_t lines_ = 0;
};

std::int64_t count(InputFile& file, Block& block, const std::string* textPath) {
    Counter counter(textPath);
    splitLines(file, block, counter);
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
