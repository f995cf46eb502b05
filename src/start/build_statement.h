// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::start {

// What kind of program this build is, as the welcome window states it:
// "Full 64-Bit Linux Based Application".
std::string buildStatement();

}  // namespace kestrelle::start
