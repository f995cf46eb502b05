// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace kestrelle::printing {

// The nearest whole number of twips, a half going to the even neighbour, as a signed 32-bit
// integer. Throws PlatformError when the value is no number or does not fit.
std::int32_t wholeTwips(double twips);

}  // namespace kestrelle::printing
