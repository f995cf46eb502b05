// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

namespace kestrelle::platform::qt {

// The strip beside a plain text that shows its line numbers: the view it stands in paints it,
// since only the view knows where its lines are on the screen.
class LineNumberGutter final : public QWidget {
public:
    using Painter = std::function<void(QWidget& gutter, const QRect& area)>;
    LineNumberGutter(QWidget& view, Painter paint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter paint_;
};

}  // namespace kestrelle::platform::qt
