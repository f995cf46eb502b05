// SPDX-License-Identifier: MIT
#include "platform/qt/line_number_gutter.h"

#include <QPaintEvent>
#include <utility>

namespace kestrelle::platform::qt {

LineNumberGutter::LineNumberGutter(QWidget& view, Painter paint)
    : QWidget(&view), paint_(std::move(paint)) {
    setObjectName(QStringLiteral("LineNumbers"));
    setAccessibleName(QStringLiteral("Line numbers"));
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
    // Only the part that needs repainting is passed on, in this widget's own coordinates, so the
    // callback can skip the line numbers outside it.
    paint_(*this, event->rect());
}

}  // namespace kestrelle::platform::qt
