// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QVariantList>

namespace kestrelle::qt_testing {

// logind's session object as FakeLogind hands it out.
inline const QString kOwnSessionPath = QStringLiteral("/org/freedesktop/login1/session/_3");

// A session bus of the test's own (dbus-daemon --session): nothing of the desktop's, and never
// the system bus. Its address is empty when the daemon did not start or tell it within a bound.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// logind as far as the program asks it: the session of the caller, and a delay lock on sleep,
// the write end of a pipe whose read end sees its end once every copy is closed.
class FakeLogind final : public QDBusVirtualObject {
public:
    FakeLogind();
    ~FakeLogind() override;
    FakeLogind(const FakeLogind&) = delete;
    FakeLogind& operator=(const FakeLogind&) = delete;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    // Whether the delay lock was given and every copy of it has been let go.
    bool delayLockReleased() const;

    QVariantList inhibited;  // the arguments of the delay lock asked for

private:
    int delayLock_[2];
};

// The desktop on the private bus: a connection of its own that owns logind's name, serves its
// object and sends the desktop's signals.
class BusDesktop {
public:
    explicit BusDesktop(const QString& address);
    ~BusDesktop();
    BusDesktop(const BusDesktop&) = delete;
    BusDesktop& operator=(const BusDesktop&) = delete;

    bool ready() const { return ready_; }
    FakeLogind& logind() { return logind_; }
    void screenSaverActive(bool active);
    void sessionLock(const QString& sessionPath = kOwnSessionPath);
    void prepareForSleep(bool sleeping);

private:
    FakeLogind logind_;
    QDBusConnection connection_;
    bool ready_ = false;
};

}  // namespace kestrelle::qt_testing
