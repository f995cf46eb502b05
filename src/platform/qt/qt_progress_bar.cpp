#include "platform/qt/qt_progress_bar.h"

#include <algorithm>

namespace kestrelle::platform::qt {

namespace {

constexpr int kSteps = 1000;
constexpr std::chrono::milliseconds kRepaintInterval{30};

}  // namespace

QtProgressBar::QtProgressBar(QProgressBar& bar) : bar_(&bar), repaintDue_(kRepaintInterval) {
    bar.setRange(0, kSteps);
    bar.setTextVisible(false);
    showLater_.setSingleShot(true);
    showLater_.setInterval(kRepaintInterval);
    QObject::connect(&showLater_, &QTimer::timeout, [this] { showNow(); });
    showNow();
}

bool QtProgressBar::visible() const {
    return bar_ != nullptr && !bar_->isHidden();
}

void QtProgressBar::setMin(double min) {
    min_ = min;
    showNow();
}

void QtProgressBar::setMax(double max) {
    max_ = max;
    showNow();
}

void QtProgressBar::setValue(double value) {
    value_ = value;
    if (repaintDue_.take()) {
        showNow();
    } else if (!showPending_) {
        showPending_ = true;
        showLater_.start();
    }
}

void QtProgressBar::setVisible(bool visible) {
    if (bar_ != nullptr) {
        bar_->setVisible(visible);
    }
}

void QtProgressBar::showNow() {
    showLater_.stop();
    showPending_ = false;
    if (bar_ == nullptr) {
        return;
    }
    bar_->setValue(filledSteps());
    if (bar_->isVisible()) {
        bar_->repaint();
    }
}

// An empty range shows a full bar once Value has reached Max, an empty one before.
int QtProgressBar::filledSteps() const {
    if (!(max_ > min_)) {
        return value_ >= max_ ? kSteps : 0;
    }
    const double fraction = std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
    return static_cast<int>(fraction * kSteps);
}

}  // namespace kestrelle::platform::qt
