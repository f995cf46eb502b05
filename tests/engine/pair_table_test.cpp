// SPDX-License-Identifier: MIT
// Body lines are translated two bytes at a time; the result must be the byte table's.
#include "engine/pair_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/translation_tables.h"

namespace kestrelle::engine {
namespace {

// Every pair of bytes, from an even and an odd start, and every length up to a few groups.
std::vector<std::string> inputs() {
    std::string everyPair;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            everyPair += static_cast<char>(first);
            everyPair += static_cast<char>(second);
        }
    }
    std::vector<std::string> all{everyPair, everyPair.substr(1)};
    const std::string sample = "Zebra 42 quick Jumps over 9 lazy dogs";
    for (std::size_t length = 0; length <= 19; ++length) all.push_back(sample.substr(0, length));
    return all;
}

TEST(PairTable, TranslatesAsTheByteTable) {
    const auto all = inputs();
    for (int scheme = 1; scheme <= 3; ++scheme) {
        for (const ByteTable* table :
             {&protectTable(scheme, LineKind::Body), &restoreTable(scheme, LineKind::Body)}) {
            const PairTable pairs(*table);
            for (const std::string& in : all) {
                std::string out(in.size(), '\0');
                pairs.translate(reinterpret_cast<const unsigned char*>(in.data()), in.size(),
                                reinterpret_cast<unsigned char*>(out.data()));
                EXPECT_EQ(out, translated(in, *table)) << scheme << " " << in.size();
            }
        }
    }
}

}  // namespace
}  // namespace kestrelle::engine
