// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/qt/qt_platform.h"

namespace kestrelle::platform::qt {
namespace {

// Queues two zero-delay timers, the first of which ends the program, and checks that the event
// loop returns 0 before the second one can run.
TEST(EndProgram, NoHandlerRunsAfterIt) {
    QtPlatform platform;
    bool laterHandlerRan = false;
    QTimer::singleShot(0, [&platform] { platform.endProgram(); });
    QTimer::singleShot(0, [&laterHandlerRan] { laterHandlerRan = true; });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(laterHandlerRan);
}

}  // namespace
}  // namespace kestrelle::platform::qt
