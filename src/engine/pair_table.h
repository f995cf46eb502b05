// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/translation_tables.h"

namespace kestrelle::engine {

// A byte table applied to two bytes at once, for the body lines, where nearly all the time of
// translating goes: half the lookups of the byte table. At 128 KiB it is made for one file's
// work rather than kept for every scheme.
class PairTable {
public:
    explicit PairTable(const ByteTable& bytes);

    // Replaces each of the n bytes at `in` as the byte table does, writing them to `out`.
    void translate(const unsigned char* in, std::size_t n, unsigned char* out) const;

private:
    const ByteTable& bytes_;  // for an odd byte at the end
    std::unique_ptr<std::uint16_t[]> pairs_;
};

}  // namespace kestrelle::engine
