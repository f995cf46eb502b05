// SPDX-License-Identifier: MIT
#include "platform/qt/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace kestrelle::platform::qt {

namespace {

// WCAG 2's relative luminance; Qt has no contrast measure of its own.
double relativeLuminance(const QColor& colour) {
    // Undoes the sRGB curve of a channel between 0 and 1, since luminance adds up linear light.
    // The three weights sum to 1, so white gives 1 and black 0.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// The luminance that lies as far in contrast from black as from white.
constexpr double kMiddleLuminance = 0.179;

bool readableOn(const QColor& text, const QColor& background) {
    return contrastRatio(text, background) >= kReadableContrast;
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    // The order of the colours does not matter, as the lighter one is always put on top. White and
    // black give 1.05 / 0.05 = 21; the added 0.05 also keeps the divisor above zero.
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableTextColour(const QColor& wanted, const QPalette& palette) {
    const QColor background = palette.color(QPalette::Window);
    if (readableOn(wanted, background)) return wanted;
    const QColor link = palette.color(QPalette::Link);
    // Black, white and greys have a saturation of 0, so they skip the link colour and go straight
    // to the window's text colour.
    const bool coloured = wanted.toHsv().hsvSaturation() > 0;
    if (coloured && readableOn(link, background)) return link;
    return palette.color(QPalette::WindowText);
}

// The lightness moves away from the text's, a step at a time: on a dark desktop, whose text is
// light, a light colour darkens to its deep shade, and stays that colour to the eye.
QColor readableBackgroundColour(const QColor& wanted, const QColor& text) {
    constexpr int kLightnessSteps = 255;
    const QColor hsl = wanted.toHsl();
    const bool darken = relativeLuminance(text) > kMiddleLuminance;
    QColor background = hsl;
    for (int lightness = hsl.lightness(); !readableOn(text, background);) {
        lightness = darken ? lightness - 1 : lightness + 1;
        if (lightness < 0 || lightness > kLightnessSteps) break;
        background = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
    }
    return background;
}

}  // namespace kestrelle::platform::qt
