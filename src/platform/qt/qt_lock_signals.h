// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/lock_signals.h"
#include "services/clock.h"

namespace kestrelle::platform::qt {

// Where the lock signals come from. Empty addresses: the desktop's session bus, and the system
// bus for logind's; a test gives its own private bus for both.
struct LockSignalBuses {
    QString sessionAddress;
    QString loginAddress;
};

// The screen saver's and logind's signals over D-Bus, and the user's input to any window of the
// program, seen by a filter on the application's events.
class QtLockSignals final : public QObject, public LockSignals {
    Q_OBJECT

public:
    QtLockSignals(const LockSignalBuses& buses, const services::Clock& clock,
                  std::function<void(LockSignal)> raised);
    ~QtLockSignals() override;
    QtLockSignals(const QtLockSignals&) = delete;
    QtLockSignals& operator=(const QtLockSignals&) = delete;

    double lastInputTime() const override { return lastInput_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void screenSaverActiveChanged(bool active);
    void sessionLocked();
    void prepareForSleep(bool sleeping);

private:
    void watchOwnSession();
    void delaySleep();
    void raise(LockSignal signal);

    const services::Clock& clock_;
    std::function<void(LockSignal)> raised_;
    double lastInput_;
    QString sessionName_;
    QString loginName_;
    QDBusConnection session_;
    QDBusConnection login_;
    // logind's delay lock: the machine sleeps once the watch has ended or let it go, at most a
    // few seconds after PrepareForSleep, so that the document is locked first.
    QDBusUnixFileDescriptor sleepDelay_;
};

}  // namespace kestrelle::platform::qt
