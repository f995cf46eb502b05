// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "text/document.h"

namespace kestrelle::text::fixtures {

// A document as word processors begin one: font and colour tables (with a font alternative
// and panose data to step over), a stylesheet, document information and a generator. Fonts:
// 0 Times New Roman (the default), 1 Arial, 2 宋体 (GB2312), 3 Arial Cyr (Cyrillic).
// Colours: 1 red, 2 blue.
std::string documentWithBody(std::string_view body);

// Every run's text is valid UTF-8, not empty and free of control characters but tab, every run
// has a format whose font name is valid UTF-8, and no two neighbouring runs share a format.
bool isWellFormed(const Document& document);

}  // namespace kestrelle::text::fixtures
