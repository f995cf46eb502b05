// SPDX-License-Identifier: MIT
#include "platform/qt/busy_work.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace kestrelle::platform::qt {
namespace {

// While the work runs, the window's thread keeps handling events and shows the busy window; the
// work itself runs elsewhere and ends when the window's thread lets it.
TEST(BusyWork, RunsAwayFromTheWindowThreadWhileItKeepsHandlingEvents) {
    std::atomic<bool> released = false;
    std::thread::id workThread;
    bool busyShown = false;
    int ticks = 0;
    constexpr int kMostTicks = 1000;  // ten seconds: the work is let go, and the test fails
    QTimer observer;
    QObject::connect(&observer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("busyWork") && widget->isVisible())
                busyShown = true;
        }
        if (busyShown || ++ticks == kMostTicks) released = true;
    });
    observer.start(10);
    runBusyWork(nullptr, "Checking the passphrase...", [&] {
        workThread = std::this_thread::get_id();
        while (!released) std::this_thread::yield();
    });
    EXPECT_TRUE(busyShown);
    EXPECT_NE(workThread, std::this_thread::get_id());
}

// A work with progress shows nothing while it is short; once it has lasted its time, the busy
// window shows with the bar where the work says it is.
TEST(BusyWork, WithProgressTheWindowShowsOnlyOnceTheWorkHasLastedItsTime) {
    const auto shownBusyWindow = []() -> QProgressDialog* {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("busyWork") && widget->isVisible())
                return qobject_cast<QProgressDialog*>(widget);
        }
        return nullptr;
    };
    bool shownWhileShort = false;
    runBusyWorkWithProgress(nullptr, "Saving...", [&](WorkProgress& progress) {
        progress.advance(1, 2);
        shownWhileShort = shownBusyWindow() != nullptr;
    });
    EXPECT_FALSE(shownWhileShort);

    std::atomic<bool> released = false;
    int shownValue = -1;
    int shownMaximum = 0;
    int ticks = 0;
    constexpr int kMostTicks = 1000;  // ten seconds: the work is let go, and the test fails
    QTimer observer;
    QObject::connect(&observer, &QTimer::timeout, [&] {
        if (const QProgressDialog* busy = shownBusyWindow(); busy && busy->value() > 0) {
            shownValue = busy->value();
            shownMaximum = busy->maximum();
            released = true;
        }
        if (++ticks == kMostTicks) released = true;
    });
    observer.start(10);
    runBusyWorkWithProgress(nullptr, "Saving...", [&](WorkProgress& progress) {
        progress.advance(1, 4);
        while (!released) std::this_thread::yield();
    });
    ASSERT_GT(shownMaximum, 0);
    EXPECT_EQ(shownValue * 4, shownMaximum);
}

TEST(BusyWork, GivesBackWhatTheWorkThrew) {
    EXPECT_THROW(runBusyWork(nullptr, "Encrypting the document...",
                             [] { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace kestrelle::platform::qt
