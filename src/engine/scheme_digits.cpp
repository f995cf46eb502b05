// SPDX-License-Identifier: MIT
#include "engine/scheme_digits.h"

#include <algorithm>

#include "engine/schemes.h"

namespace kestrelle::engine {

SchemeDigits drawSchemeDigits(services::Clock& clock, services::RandomNumbers& random) {
    std::array<int, 5> drawn{};
    for (int& digit : drawn) {
        random.randomize(clock.secondsSinceMidnight());
        // The cast cuts the fraction off, so a next() in [0, 1) gives 1 to 3: 0.5 becomes 1.5,
        // then 1, then 2.
        digit = static_cast<int>(3 * random.next()) + 1;
    }
    return {{drawn[1], drawn[2], drawn[0], drawn[3], drawn[4]}};
}

std::string schemeLine(const SchemeDigits& digits) {
    std::string line;
    // Digits must be 1 to 3, since digit - 1 is the index: digit 2 gives 0x14.
    for (int digit : digits.written) line += static_cast<char>(kSchemeDigitCodes[digit - 1]);
    return line;
}

void SchemeLineReader::feed(std::span<const unsigned char> piece) {
    // Stopping at the third digit keeps it in lastDigit_, whatever later pieces hold.
    for (auto byte = piece.begin(); byte != piece.end() && digitsFound_ < 3; ++byte) {
        const auto code = std::find(kSchemeDigitCodes.begin(), kSchemeDigitCodes.end(), *byte);
        if (code != kSchemeDigitCodes.end())
            lastDigit_ = static_cast<int>(code - kSchemeDigitCodes.begin()) + 1;
        // The bytes 0x14, 'x', 0xF9 count as 2, 2, 1, so the scheme is 1.
        if (lastDigit_ != 0) ++digitsFound_;
    }
}

}  // namespace kestrelle::engine
