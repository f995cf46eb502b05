// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "files/files.h"

namespace kestrelle::age {

// Bytes read once from start to end: a file, or what its ASCII armor stands for.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills the buffer; fewer bytes only at the end.
    virtual std::size_t read(std::span<unsigned char> buffer) = 0;
};

// An input file as a ByteSource, counting what was taken from it.
class FileSource final : public ByteSource {
public:
    explicit FileSource(files::InputFile& file) : file_(file) {}
    std::size_t read(std::span<unsigned char> buffer) override;
    std::uint64_t bytesRead() const { return bytesRead_; }

private:
    files::InputFile& file_;
    std::uint64_t bytesRead_ = 0;
};

// Bytes in memory as a ByteSource.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const unsigned char> bytes) : left_(bytes) {}
    std::size_t read(std::span<unsigned char> buffer) override;

private:
    std::span<const unsigned char> left_;
};

// A ByteSource read in lines as well as in blocks, through one small buffer.
class ByteReader {
public:
    explicit ByteReader(ByteSource& source);

    struct Line {
        std::string text;  // without its LF
        bool ended;        // false: the input ended, or the line was longer than allowed
    };
    // The next line of at most maxLength bytes before its LF.
    Line readLine(std::size_t maxLength);
    // Fills the buffer; fewer bytes only at the end.
    std::size_t read(std::span<unsigned char> buffer);
    // The next bytes, up to `count` of them, without taking them.
    std::span<const unsigned char> peek(std::size_t count);

private:
    bool refill();

    ByteSource& source_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

}  // namespace kestrelle::age
