#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "engine/files.h"
#include "engine/translation_tables.h"

namespace kestrelle::engine {

// Collects translated lines in one block and hands the output file whole blocks.
class BlockWriter {
public:
    explicit BlockWriter(OutputFile& file);

    void put(std::span<const unsigned char> bytes);
    void putTranslated(std::span<const unsigned char> bytes, const ByteTable& table);
    void putLineEnd();  // carriage return and line feed
    void flush();

private:
    OutputFile& file_;
    std::unique_ptr<unsigned char[]> block_;
    std::size_t used_ = 0;
};

}  // namespace kestrelle::engine
