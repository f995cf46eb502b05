// SPDX-License-Identifier: MIT
#include "platform/qt/fonts.h"

namespace kestrelle::platform::qt {

// Builds a font whose families are tried in order, at a size that may be fractional, such as 8.25.
QFont msSansSerif(double points) {
    QFont font;
    font.setFamilies(
        QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    return font;
}

}  // namespace kestrelle::platform::qt
