// SPDX-License-Identifier: MIT
#pragma once

#include <span>

#include "engine/pair_table.h"
#include "engine/translation_tables.h"
#include "files/block_output.h"
#include "files/files.h"

namespace kestrelle::engine {

// Writes translated lines to an output file, block by block.
class BlockWriter {
public:
    explicit BlockWriter(files::OutputFile& file) : output_(file) {}

    void put(std::span<const unsigned char> bytes) { output_.put(bytes); }
    void putTranslated(std::span<const unsigned char> bytes, const ByteTable& table);
    void putTranslated(std::span<const unsigned char> bytes, const PairTable& table);
    void putLineEnd();  // carriage return and line feed
    // Hands over what is left and waits until the output file has it all.
    void finish() { output_.finish(); }

private:
    files::BlockOutput output_;
};

}  // namespace kestrelle::engine
