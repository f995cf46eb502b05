// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

namespace kestrelle::platform::qt {

// The least contrast with its background that keeps text readable (WCAG's level AA).
inline constexpr double kReadableContrast = 4.5;

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& first, const QColor& second);

// The colour a window asks for its text, when it is readable on the palette's window colour;
// otherwise the palette's own colour of that kind (its link colour for a coloured text, as a
// blue caption is on a light desktop), or its text colour when even that is not readable. A
// dark desktop keeps the windows' blue captions readable so.
QColor readableTextColour(const QColor& wanted, const QPalette& palette);

// A background of the wanted colour's hue under which the text colour is readable: the wanted
// colour itself when it is, or a shade of it lighter under dark text, darker under light text.
QColor readableBackgroundColour(const QColor& wanted, const QColor& text);

}  // namespace kestrelle::platform::qt
