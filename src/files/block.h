// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace kestrelle::files {

// Files are read and written in blocks of this size, whatever the length of their lines.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// One block of memory for reading.
class Block {
public:
    Block() : bytes_(std::make_unique_for_overwrite<unsigned char[]>(kBlockSize)) {}
    std::span<unsigned char> whole() { return {bytes_.get(), kBlockSize}; }

private:
    std::unique_ptr<unsigned char[]> bytes_;
};

}  // namespace kestrelle::files
