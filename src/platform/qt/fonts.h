// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QStringList>

namespace kestrelle::platform::qt {

// "MS Sans Serif" at the given size, the face that the windows were laid out for. Where it is
// missing, fontconfig picks a wider face; Liberation Sans keeps the widths of the usual
// substitute.
QFont msSansSerif(double points);

}  // namespace kestrelle::platform::qt
