// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <span>

#include "files/files.h"

namespace kestrelle::age {

// A file's bytes already in memory, read as the reader reads a file.
class BytesInput final : public files::InputFile {
public:
    explicit BytesInput(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    std::size_t read(std::span<unsigned char> buffer) override {
        const std::size_t count = std::min(buffer.size(), bytes_.size() - offset_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), count, buffer.begin());
        offset_ += count;
        return count;
    }
    std::uint64_t lengthWhenOpened() const override { return bytes_.size(); }
    std::filesystem::perms permissions() const override { return std::filesystem::perms::none; }

private:
    std::span<const unsigned char> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace kestrelle::age
