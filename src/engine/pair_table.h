// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/translation_tables.h"

namespace kestrelle::engine {

// A byte table applied to the body lines, where nearly all the time of translating goes: 64
// bytes at once through AVX-512's byte permutations where the processor has them (the table
// held in four vector registers, a few instructions for 64 bytes), elsewhere two bytes at once
// through a table of pairs (half the lookups of the byte table; at 128 KiB it is made for one
// file's work rather than kept for every scheme).
class PairTable {
public:
    explicit PairTable(const ByteTable& bytes);

    // Replaces each of the n bytes at `in` as the byte table does, writing them to `out`.
    void translate(const unsigned char* in, std::size_t n, unsigned char* out) const;

private:
    const ByteTable& bytes_;  // for an odd byte at the end, and the vector lookup
    std::unique_ptr<std::uint16_t[]> pairs_;
    bool vectorLookup_;
};

}  // namespace kestrelle::engine
