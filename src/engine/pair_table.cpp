// SPDX-License-Identifier: MIT
#include "engine/pair_table.h"

#include <cstring>

namespace kestrelle::engine {

// Two bytes are looked up as the 16-bit number that they form in memory, whatever the byte
// order: the table is indexed and filled through the same memcpy.
PairTable::PairTable(const ByteTable& bytes)
    : bytes_(bytes), pairs_(std::make_unique_for_overwrite<std::uint16_t[]>(1 << 16)) {
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            const unsigned char plain[2] = {static_cast<unsigned char>(first),
                                            static_cast<unsigned char>(second)};
            const unsigned char replaced[2] = {bytes[first], bytes[second]};
            std::uint16_t index = 0;
            std::memcpy(&index, plain, 2);
            std::memcpy(&pairs_[index], replaced, 2);
        }
    }
}

void PairTable::translate(const unsigned char* in, std::size_t n, unsigned char* out) const {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {  // four pairs into a local group, stored at once
        std::uint16_t group[4];
        std::memcpy(group, in + i, 8);
        for (auto& pair : group) pair = pairs_[pair];
        std::memcpy(out + i, group, 8);
    }
    for (; i + 2 <= n; i += 2) {
        std::uint16_t pair = 0;
        std::memcpy(&pair, in + i, 2);
        std::memcpy(out + i, &pairs_[pair], 2);
    }
    if (i < n) out[i] = bytes_[in[i]];
}

}  // namespace kestrelle::engine
