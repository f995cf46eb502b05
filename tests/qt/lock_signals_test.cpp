// SPDX-License-Identifier: MIT
// The lock signals over D-Bus, on a private bus of the test's own: which of the desktop's
// signals count, and which do not.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "modal_answer.h"
#include "platform/qt/qt_platform.h"
#include "private_desktop_bus.h"

namespace kestrelle::qt_testing {
namespace {

using platform::LockSignal;

// A bus delivers one sender's signals in the order sent: once the last one is raised, those
// before it were seen too.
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
    QTest::qWait(100);
    raised.clear();

    desktop.screenSaverActive(false);
    desktop.prepareForSleep(false);
    desktop.sessionLock(QStringLiteral("/org/freedesktop/login1/session/_9"));
    desktop.prepareForSleep(true);
    desktop.sessionLock();
    desktop.screenSaverActive(true);
    ASSERT_TRUE(runEventsUntil([&] { return raised.size() >= 3; }));
    QTest::qWait(100);
    EXPECT_EQ(raised, (std::vector<LockSignal>{LockSignal::Sleeping, LockSignal::SessionLocked,
                                               LockSignal::ScreenLocked}));
}

}  // namespace
}  // namespace kestrelle::qt_testing
