// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kestrelle::engine {

// Maps every byte to the byte that replaces it.
using ByteTable = std::array<unsigned char, 256>;

// The password line substitutes capitals and small letters only; body lines digits as well.
enum class LineKind { Password, Body };

// The tables that protect and restore a line under a scheme. A scheme number other than 1, 2
// or 3 selects no scheme: its tables leave every byte as it is.
const ByteTable& protectTable(int scheme, LineKind kind);
const ByteTable& restoreTable(int scheme, LineKind kind);

// Replaces each of the n bytes at `in` through the table, writing them to `out`. Eight bytes
// at a time into a local group, stored at once: since `out` might overlap `in` or the table,
// a plain byte loop must store each byte before it loads the next one (twice as slow at -O2).
inline void translate(const unsigned char* in, std::size_t n, unsigned char* out,
                      const ByteTable& table) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        unsigned char group[8];
        for (std::size_t k = 0; k < 8; ++k) group[k] = table[in[i + k]];
        std::memcpy(out + i, group, 8);
    }
    for (; i < n; ++i) out[i] = table[in[i]];
}

std::string translated(std::string_view line, const ByteTable& table);

}  // namespace kestrelle::engine
