// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "platform/window.h"

namespace kestrelle::platform::qt {

// Keeps Min, Max and Value as the caller set them and only shows them through the
// widget, which itself refuses a Max below Min or a Value outside the range. Value is
// set once per line of a file being worked on, on the interface thread, so setting it
// must cost next to nothing: it is compared with the span of values that leave the bar
// as drawn, and only a value outside it looks at the clock. The bar is then repainted at
// once (without handling any event) at most every few tens of milliseconds, and a value
// left unshown is shown when events run again.
class QtProgressBar final : public ProgressBar {
public:
    explicit QtProgressBar(QProgressBar& bar);

    double min() const override { return min_; }
    double max() const override { return max_; }
    double value() const override { return value_; }
    bool visible() const override;
    void setMin(double min) override;
    void setMax(double max) override;
    void setValue(double value) override;
    void setVisible(bool visible) override;

private:
    void showWhenDue();
    void showNow();
    int filledSteps() const;
    void keepSpanOf(int steps);

    QPointer<QProgressBar> bar_;
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    // Values from spanStart_ up to (not including) spanEnd_ fill as many steps as drawn.
    double spanStart_ = 0;
    double spanEnd_ = 0;
    QElapsedTimer sinceRepaint_;
    QTimer showLater_;
};

}  // namespace kestrelle::platform::qt
