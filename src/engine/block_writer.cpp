// SPDX-License-Identifier: MIT
#include "engine/block_writer.h"

namespace kestrelle::engine {

// Hands bytes and line ends to the block output, translating on the way through a callback that
// writes straight to the output's memory.
void BlockWriter::putTranslated(std::span<const unsigned char> bytes, const ByteTable& table) {
    output_.putThrough(bytes, [&](const unsigned char* in, std::size_t n, unsigned char* out) {
        translate(in, n, out, table);
    });
}

// An odd-sized piece is fine, since the pair table looks up its last byte singly.
void BlockWriter::putTranslated(std::span<const unsigned char> bytes, const PairTable& table) {
    output_.putThrough(bytes, [&](const unsigned char* in, std::size_t n, unsigned char* out) {
        table.translate(in, n, out);
    });
}

void BlockWriter::putLineEnd() {
    const auto end = output_.room(2);
    end[0] = '\r';
    end[1] = '\n';
}

}  // namespace kestrelle::engine
