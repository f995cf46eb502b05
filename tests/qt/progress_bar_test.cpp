// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QProgressBar>

#include "modal_answer.h"
#include "platform/qt/qt_progress_bar.h"

namespace kestrelle::platform::qt {
namespace {

// Checks that QtProgressBar gives back Value, Min and Max just as they were set, even when they
// contradict each other, and keeps only the drawn position within the bar. Rows of numbers are
// compared with an empty, half or full widget, a quick run of values must end up on the last one,
// and visibility must read back as set.
enum class Shown { Empty, Half, Full };

struct RangeRow {
    const char* story;
    double value;  // set first, then Min, then Max, as the dialogs do
    double min;
    double max;
    Shown shown;
};

TEST(ProgressBar, KeepsWhatWasSetAndShowsItWithinTheBar) {
    // Value 3 between 1 and 5 is (3 - 1) / (5 - 1), one half. With Max below or equal to Min there
    // is no such fraction: the rows expect a full bar for a Value at Min and an empty one below
    // it.
    const RangeRow rows[] = {
        {"Min raised above the Value", 0, 1, 5, Shown::Empty},
        {"Max below Min, Value at Min", 1, 1, 0, Shown::Full},
        {"Max below Min, Value below Max", -1, 1, 0, Shown::Empty},
        {"Value above Max", 9, 1, 5, Shown::Full},
        {"Value half way", 3, 1, 5, Shown::Half},
        {"Max equal to Min, Value below", 0, 1, 1, Shown::Empty},
    };
    for (const RangeRow& row : rows) {
        QProgressBar widget;
        QtProgressBar bar(widget);
        bar.setValue(row.value);
        bar.setMin(row.min);
        bar.setMax(row.max);

        EXPECT_EQ(bar.value(), row.value) << row.story;
        EXPECT_EQ(bar.min(), row.min) << row.story;
        EXPECT_EQ(bar.max(), row.max) << row.story;
        const int full = widget.maximum();
        // Expected positions use the widget's own scale, so the test does not depend on how finely
        // the bar divides it.
        const int expected = row.shown == Shown::Empty  ? widget.minimum()
                             : row.shown == Shown::Full ? full
                                                        : full / 2;
        EXPECT_EQ(widget.value(), expected) << row.story;
    }
}

TEST(ProgressBar, LastValueOfAQuickRunIsShownOnceEventsRunAgain) {
    QProgressBar widget;
    QtProgressBar bar(widget);
    bar.setMin(1);
    bar.setMax(3);
    for (double line : {1.0, 2.0, 3.0}) {
        bar.setValue(line);
    }
    // The widget may lag behind values set in one go, so events are run until it reaches the end;
    // if it never does, the wait gives up and the test fails.
    EXPECT_TRUE(qt_testing::runEventsUntil([&] { return widget.value() == widget.maximum(); }));
}

TEST(ProgressBar, VisibleFollowsTheWindowsSetting) {
    QProgressBar widget;
    QtProgressBar bar(widget);
    bar.setVisible(false);
    EXPECT_FALSE(bar.visible());
    bar.setVisible(true);
    EXPECT_TRUE(bar.visible());
}

}  // namespace
}  // namespace kestrelle::platform::qt
