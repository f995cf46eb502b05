// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::files {

// True when both paths name one file: the same text, or, when the second exists, the same
// file reached another way (a link, "./", another spelling of the folder).
bool namesSameFile(const std::string& chosen, const std::string& output);

}  // namespace kestrelle::files
