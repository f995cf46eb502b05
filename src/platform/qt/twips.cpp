// SPDX-License-Identifier: MIT
#include "platform/qt/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kestrelle::platform::qt {

namespace {

// Converts lengths, sizes and rectangles between twips and pixels, the last two component by
// component through the scalar functions. The resolution is asked for at each call, so no scale is
// kept.
constexpr double kTwipsPerInch = 1440.0;

double logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen 96 dots per inch serve, which makes a pixel 15 twips.
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

int toPixels(double twips) {
    // Rounds to the nearest pixel: at 96 dpi, 22 twips (1.47) give 1 and 23 (1.53) give 2.
    return static_cast<int>(std::lround(twips * logicalDpi() / kTwipsPerInch));
}

double toTwips(int pixels) {
    return pixels * kTwipsPerInch / logicalDpi();
}

QSize toPixels(const TwipSize& size) {
    return {toPixels(size.width), toPixels(size.height)};
}

QRect toPixels(const TwipRect& place) {
    return {toPixels(place.left), toPixels(place.top), toPixels(place.width),
            toPixels(place.height)};
}

TwipSize toTwips(const QSize& size) {
    return {toTwips(size.width()), toTwips(size.height())};
}

TwipRect toTwips(const QRect& place) {
    return {toTwips(place.x()), toTwips(place.y()), toTwips(place.width()),
            toTwips(place.height())};
}

}  // namespace kestrelle::platform::qt
