// SPDX-License-Identifier: MIT
#include "platform/qt/qt_progress_bar.h"

#include <algorithm>
#include <limits>

namespace kestrelle::platform::qt {

namespace {

constexpr int kSteps = 1000;
constexpr std::chrono::milliseconds kRepaintInterval{30};
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

QtProgressBar::QtProgressBar(QProgressBar& bar) : bar_(&bar) {
    bar.setRange(0, kSteps);
    bar.setTextVisible(false);
    showLater_.setSingleShot(true);
    showLater_.setInterval(kRepaintInterval);
    // The timer is a member, so the captured pointer cannot outlive this object.
    QObject::connect(&showLater_, &QTimer::timeout, [this] { showNow(); });
    showNow();
}

bool QtProgressBar::visible() const {
    // A bar whose window is not shown yet still counts as visible: only its own hiding matters.
    return bar_ != nullptr && !bar_->isHidden();
}

void QtProgressBar::setMin(double min) {
    min_ = min;
    // The span was worked out for the old range, so a new bound cannot be tested against it.
    showWhenDue();
}

void QtProgressBar::setMax(double max) {
    max_ = max;
    showWhenDue();
}

void QtProgressBar::setValue(double value) {
    value_ = value;
    if (value < spanStart_ || value >= spanEnd_) showWhenDue();
}

void QtProgressBar::setVisible(bool visible) {
    if (bar_ != nullptr) {
        bar_->setVisible(visible);
    }
}

void QtProgressBar::showWhenDue() {
    if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintInterval.count()) {
        // Too soon for the eye: show it from the event loop unless a later value comes due.
        keepSpanOf(filledSteps());
        // Restarting a running timer would let a steady stream of values put off the repaint.
        if (!showLater_.isActive()) showLater_.start();
        return;
    }
    showNow();
}

void QtProgressBar::showNow() {
    showLater_.stop();
    const int steps = filledSteps();
    keepSpanOf(steps);
    if (bar_ == nullptr) {
        return;
    }
    bar_->setValue(steps);
    // A hidden bar starts no interval, as nothing was painted.
    if (bar_->isVisible()) {
        bar_->repaint();
        sinceRepaint_.start();
    }
}

// An empty range shows a full bar once Value has reached Max, an empty one before.
int QtProgressBar::filledSteps() const {
    if (!(max_ > min_)) {
        return value_ >= max_ ? kSteps : 0;
    }
    const double fraction = std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
    // Rounds down, so only Max fills the bar: in 0 to 100, 99.95 gives 999 steps.
    return static_cast<int>(fraction * kSteps);
}

void QtProgressBar::keepSpanOf(int steps) {
    if (!(max_ > min_)) {
        spanStart_ = steps == kSteps ? max_ : -kInfinity;
        spanEnd_ = steps == kSteps ? kInfinity : max_;
        return;
    }
    const double stepWidth = (max_ - min_) / kSteps;
    // In 0 to 200 a step is 0.2 wide, so 250 steps span 50 up to 50.2. The end steps are unbounded
    // because filledSteps clamps values outside the range.
    spanStart_ = steps == 0 ? -kInfinity : min_ + steps * stepWidth;
    spanEnd_ = steps == kSteps ? kInfinity : min_ + (steps + 1) * stepWidth;
}

}  // namespace kestrelle::platform::qt
