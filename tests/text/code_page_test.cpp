// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rich_text_fixtures.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {
namespace {

// The code pages word processors write, UTF-8 among them, and one that nobody knows.
constexpr int kCodePages[] = {437,  737,  775,  850,  852,   855,   857,  860,  861,
                              862,  863,  864,  865,  866,   869,   874,  932,  936,
                              949,  950,  1125, 1250, 1251,  1252,  1253, 1254, 1255,
                              1256, 1257, 1258, 1361, 10000, 65001, 12345};

// Every pair of bytes, each written as a hex escape: every lead byte with every trail byte.
std::string everyBytePair() {
    std::string escapes;
    char escape[5];
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            std::snprintf(escape, sizeof escape, "\\'%02x", lead);
            escapes += escape;
            std::snprintf(escape, sizeof escape, "\\'%02x", trail);
            escapes += escape;
        }
    }
    return escapes;
}

// glibc's UTF-8 decoder let sequences beyond U+10FFFF through into the model.
TEST(RtfCodePages, EveryByteOfEveryCodePageReadsToValidUtf8) {
    const std::string pairs = everyBytePair();
    for (int codePage : kCodePages) {
        const std::string rtf =
            "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + " " + pairs + "}";
        const Document document = readRtf(rtf);
        EXPECT_TRUE(fixtures::isWellFormed(document)) << codePage;
        EXPECT_FALSE(plainText(document).empty()) << codePage;
    }
}

}  // namespace
}  // namespace kestrelle::text
