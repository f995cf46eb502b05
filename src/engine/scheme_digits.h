// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <span>
#include <string>

#include "services/clock.h"

namespace kestrelle::engine {

// The five scheme digits (each 1, 2 or 3) in the order in which the scheme line holds them.
struct SchemeDigits {
    std::array<int, 5> written{};
    int scheme() const { return written[2]; }  // the third one decides
};

// Five draws, each after reseeding from the time of day. The first draw is the scheme; the line
// holds them in the order second, third, first, fourth, fifth.
SchemeDigits drawSchemeDigits(services::Clock& clock, services::RandomNumbers& random);

// The five-character scheme line, without terminator.
std::string schemeLine(const SchemeDigits& digits);

// Reads a scheme line piece by piece. Each scheme-digit code gives its digit; any other
// character repeats the digit last recognised (nothing before the first one). The scheme is the
// third digit so found, or 0 (no scheme) when the line yields fewer than three.
class SchemeLineReader {
public:
    void feed(std::span<const unsigned char> piece);
    int scheme() const { return digitsFound_ == 3 ? lastDigit_ : 0; }

private:
    int digitsFound_ = 0;
    int lastDigit_ = 0;
};

}  // namespace kestrelle::engine
