// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/geometry.h"

namespace kestrelle::platform::qt {

// The one place where twips and pixels meet: 1440 twips to the screen's logical inch.
int toPixels(double twips);
double toTwips(int pixels);

QSize toPixels(const TwipSize& size);
QRect toPixels(const TwipRect& place);
TwipSize toTwips(const QSize& size);
TwipRect toTwips(const QRect& place);

}  // namespace kestrelle::platform::qt
