// SPDX-License-Identifier: MIT
#include "printing/whole_twips.h"

#include <cmath>
#include <limits>

#include "platform/platform_error.h"

namespace kestrelle::printing {

// Rounds by the fraction above the floor, a half going to the even side: 2.5 gives 2, 3.5 gives 4
// and -2.5 gives -2.
std::int32_t wholeTwips(double twips) {
    const double below = std::floor(twips);
    const double fraction = twips - below;
    double rounded = fraction < 0.5 ? below : below + 1;
    // Explicit rather than std::nearbyint, which follows whatever rounding mode is set.
    if (fraction == 0.5 && std::fmod(below, 2) == 0) rounded = below;
    // Negated because comparisons with NaN are false, so NaN throws too. It must precede the cast,
    // which is undefined for values out of range.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max())) {
        throw platform::PlatformError(platform::Failure::General,
                                      "The printer's page size is out of range.");
    }
    return static_cast<std::int32_t>(rounded);
}

}  // namespace kestrelle::printing
