#pragma once

#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "platform/qt/pace_flag.h"
#include "platform/window.h"

namespace kestrelle::platform::qt {

// Keeps Min, Max and Value as the caller set them and only shows them through the
// widget, which itself refuses a Max below Min or a Value outside the range. Value is
// set once per line of a file being worked on, on the interface thread, so setting it is
// a plain store; the bar is repainted at once (without handling any event) at most every
// few tens of milliseconds, and a value left unshown is shown when events run again.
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
    void showNow();
    int filledSteps() const;

    QPointer<QProgressBar> bar_;
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    bool showPending_ = false;
    QTimer showLater_;
    PaceFlag repaintDue_;
};

}  // namespace kestrelle::platform::qt
