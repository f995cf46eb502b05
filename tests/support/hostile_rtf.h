// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::test_support {

// Rich texts of the shapes that once kept Qt's rich layout busy for good, or nearly: the bench
// times them to idle and a test bounds them.
inline constexpr int kHostileLines = 480'000;

// One paragraph of short lines ended by \line.
std::string rtfOfLineBreaks(int lines = kHostileLines);
// As many paragraphs, each ended by \par.
std::string rtfOfParagraphs(int paragraphs = kHostileLines);
// Words in 50,000 formats, no two alike: 12,500 colours, each plain, bold, italic and both.
std::string rtfOfDistinctFormats();

}  // namespace kestrelle::test_support
