// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform {

// Places and sizes are in twips, 1440 to the logical inch; only the platform converts
// them to pixels.
struct TwipRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct TwipSize {
    double width = 0;
    double height = 0;
};

}  // namespace kestrelle::platform
