// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>

#include "engine/background_writer.h"
#include "engine/files.h"
#include "engine/pair_table.h"
#include "engine/translation_tables.h"

namespace kestrelle::engine {

// Collects translated lines in one block and hands the output file whole blocks, written in
// the background.
class BlockWriter {
public:
    explicit BlockWriter(OutputFile& file);

    void put(std::span<const unsigned char> bytes);
    void putTranslated(std::span<const unsigned char> bytes, const ByteTable& table);
    void putTranslated(std::span<const unsigned char> bytes, const PairTable& table);
    void putLineEnd();  // carriage return and line feed
    // Hands over what is left and waits until the output file has it all.
    void finish();

private:
    template <class Translate>
    void putThrough(std::span<const unsigned char> bytes, Translate translate);
    void handOver();

    BackgroundWriter writer_;
    std::span<unsigned char> block_;
    std::size_t used_ = 0;
};

}  // namespace kestrelle::engine
