// SPDX-License-Identifier: MIT
// The lock signals over D-Bus, on a private bus of the test's own: which of the desktop's
// signals count, and which do not.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <vector>

#include "modal_answer.h"
#include "platform/qt/qt_platform.h"
#include "private_desktop_bus.h"

namespace kestrelle::qt_testing {
namespace {

using platform::LockSignal;

// A bus delivers one sender's signals to one connection in the order sent: once a last signal
// sent on a connection is raised, every one sent before it there was seen too. The screen
// saver's and logind's come on connections of their own, in either order, so each gets a last
// signal of its own.
TEST(LockSignals, OnlyTheScreenSaverComingOnOurSessionsLockAndSleepAreRaised) {
    const PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon did not start";
    BusDesktop desktop(bus.address());
    ASSERT_TRUE(desktop.ready());
    platform::qt::QtPlatform platform;
    platform.listenForLockSignalsOn({bus.address(), bus.address()});
    std::vector<LockSignal> raised;
    const auto watch =
        platform.watchLockSignals([&raised](LockSignal signal) { raised.push_back(signal); });
    // The session's Lock is listened for once logind has named the session.
    ASSERT_TRUE(runEventsUntil([&] {
        desktop.sessionLock();
        QTest::qWait(50);
        return !raised.empty();
    }));
    // The Locks still on their way come before a sleep sent after them.
    desktop.prepareForSleep(true);
    ASSERT_TRUE(runEventsUntil(
        [&] { return std::count(raised.begin(), raised.end(), LockSignal::Sleeping) == 1; }));
    raised.clear();

    desktop.screenSaverActive(false);
    desktop.prepareForSleep(false);
    desktop.sessionLock(QStringLiteral("/org/freedesktop/login1/session/_9"));
    desktop.prepareForSleep(true);
    desktop.sessionLock();
    desktop.screenSaverActive(true);
    // The last signal of each connection: whatever those before raised is in once they are.
    desktop.screenSaverActive(true);
    desktop.prepareForSleep(true);
    ASSERT_TRUE(runEventsUntil([&] {
        return std::count(raised.begin(), raised.end(), LockSignal::ScreenLocked) >= 2 &&
               std::count(raised.begin(), raised.end(), LockSignal::Sleeping) >= 2;
    }));
    std::sort(raised.begin(), raised.end());
    EXPECT_EQ(raised, (std::vector<LockSignal>{LockSignal::ScreenLocked, LockSignal::ScreenLocked,
                                               LockSignal::SessionLocked, LockSignal::Sleeping,
                                               LockSignal::Sleeping}));
}

}  // namespace
}  // namespace kestrelle::qt_testing
