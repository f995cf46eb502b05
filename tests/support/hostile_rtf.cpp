// SPDX-License-Identifier: MIT
#include "support/hostile_rtf.h"

namespace kestrelle::test_support {

namespace {

// Builds large rich texts in memory, by repeating one short piece between a fixed header and a
// closing brace, or by writing a colour table and then words that refer to it. A count of zero or
// less leaves just the header and "end}".
std::string repeated(const std::string& piece, int times) {
    std::string rtf = "{\\rtf1\\ansi\\pard ";
    for (int i = 0; i < times; ++i) rtf += piece;
    return rtf + "end}";
}

}  // namespace

std::string rtfOfLineBreaks(int lines) {
    return repeated("line\\line ", lines);
}

std::string rtfOfParagraphs(int paragraphs) {
    return repeated("line\\par ", paragraphs);
}

std::string rtfOfDistinctFormats() {
    constexpr int kColours = 12'500;
    std::string rtf = "{\\rtf1\\ansi{\\colortbl;";
    for (int i = 0; i < kColours; ++i) {
        // Red and green together spell i, so no two colours are alike: 300 gives red 44, green 1
        // and blue 52.
        rtf += "\\red" + std::to_string(i % 256) + "\\green" + std::to_string(i / 256) + "\\blue" +
               std::to_string((i * 7) % 256) + ";";
    }
    rtf += "}\\pard ";
    for (int i = 0; i < 4 * kColours; ++i) {
        // Entry 0 is the empty one before the table's first semicolon, hence the + 1. For i = 7
        // this gives colour 2, bold and italic.
        rtf += "{\\cf" + std::to_string(i / 4 + 1) + (i % 2 != 0 ? "\\b" : "") +
               (i % 4 >= 2 ? "\\i" : "") + " word} ";
    }
    return rtf + "}";
}

}  // namespace kestrelle::test_support
