// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>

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

// Where the program's small windows open: centred on the screen's width, and vertically
// centred in the main window's document area, but never above its top edge.
inline TwipRect centredOverDocument(TwipSize screen, TwipSize documentArea, TwipSize size) {
    return {(screen.width - size.width) / 2, std::max(0.0, (documentArea.height - size.height) / 2),
            size.width, size.height};
}

}  // namespace kestrelle::platform
