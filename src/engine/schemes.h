// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kestrelle::engine {

// One substitution scheme: where each capital, small letter and digit goes.
struct Scheme {
    std::string_view capitals;                   // the images of A..Z, in order
    std::array<unsigned char, 26> smallLetters;  // the codes of a..z
    std::array<unsigned char, 10> digits;        // the codes of 0..9
};

// The three schemes, numbered 1, 2 and 3 (index 0 is scheme 1). This table is the only place
// that holds map values; every translation table is derived from it.
//
// The small letters use 13 rarely seen control codes (no SOH, BEL, VT, SO/SI, XON/XOFF or
// separators, which protocol logs and word-processor exports hold) and the 13 bytes that never
// occur in UTF-8 (0xC0, 0xC1, 0xF5-0xFF). The small-letter codes are the ones that also matter on
// the password line, so no UTF-8 password can ever hold one. The digits take the ten bytes that
// UTF-8 uses only for unassigned planes, private use and rare scripts; they affect body lines only.
inline constexpr std::array<Scheme, 3> kSchemes{{
    {"ICDEJLNTUXVWGOQBAZFSKRMPHY",
     {0xFC, 0xFB, 0x19, 0x10, 0xF8, 0xFD, 0xF6, 0xFE, 0x16, 0x17, 0x06, 0x05, 0x02,
      0xFA, 0xC0, 0xF7, 0xF9, 0xF5, 0x14, 0x12, 0xC1, 0x18, 0xFF, 0x04, 0x15, 0x03},
     {0xCD, 0xDC, 0xF2, 0xDD, 0xDF, 0xF4, 0xEE, 0xF3, 0xF1, 0xDE}},
    {"ENMUPSTRHVIFKBZALQCWDYGJXO",
     {0x10, 0xFF, 0x17, 0xFE, 0x03, 0x19, 0xFA, 0x15, 0x12, 0x05, 0xF6, 0x14, 0xFD,
      0xC1, 0x06, 0x02, 0xC0, 0xFC, 0xF9, 0xFB, 0xF5, 0xF7, 0x04, 0x18, 0xF8, 0x16},
     {0xF4, 0xDF, 0xF1, 0xDE, 0xF2, 0xDC, 0xF3, 0xDD, 0xEE, 0xCD}},
    {"BKZRYJPDTLUSCWXONMVGQHEIFA",
     {0x12, 0xFA, 0x18, 0x15, 0x16, 0x17, 0x04, 0xFF, 0x14, 0xC0, 0x03, 0xF7, 0xFE,
      0x10, 0x19, 0xF6, 0x02, 0xF9, 0xFD, 0xF5, 0xF8, 0xFC, 0xFB, 0xC1, 0x06, 0x05},
     {0xDC, 0xEE, 0xF3, 0xF1, 0xF4, 0xDD, 0xCD, 0xDE, 0xF2, 0xDF}},
}};

// The codes that stand for the scheme digits 1, 2 and 3 on the scheme line.
inline constexpr std::array<unsigned char, 3> kSchemeDigitCodes{0xF9, 0x14, 0xFB};

// Capitals on password lines go through scheme 1's upper-case map under every scheme.
inline constexpr std::size_t kPasswordCapitalsScheme = 1;

}  // namespace kestrelle::engine
