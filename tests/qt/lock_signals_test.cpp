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

// A bus delivers one sender's signals to one connection in the order sent: once the true ones
// are raised, the ones sent before them on the same connection were seen too. The screen
// saver's and logind's come on connections of their own, in either order.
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
    // Until the Locks still on their way have come.
    ASSERT_TRUE(runEventsUntil([&] {
        const std::size_t seen = raised.size();
        QTest::qWait(200);
        return raised.size() == seen;
    }));
    raised.clear();

    desktop.screenSaverActive(false);
    desktop.prepareForSleep(false);
    desktop.sessionLock(QStringLiteral("/org/freedesktop/login1/session/_9"));
    desktop.prepareForSleep(true);
    desktop.sessionLock();
    desktop.screenSaverActive(true);
    ASSERT_TRUE(runEventsUntil([&] { return raised.size() >= 3; }));
    QTest::qWait(100);
    std::sort(raised.begin(), raised.end());
    EXPECT_EQ(raised, (std::vector<LockSignal>{LockSignal::ScreenLocked, LockSignal::SessionLocked,
                                               LockSignal::Sleeping}));
}

}  // namespace
}  // namespace kestrelle::qt_testing
