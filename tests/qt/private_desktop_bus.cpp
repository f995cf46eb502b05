// SPDX-License-Identifier: MIT
#include "private_desktop_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>

namespace kestrelle::qt_testing {

namespace {

// Gives a test its own desktop over D-Bus: a dbus-daemon is started, and a separate connection to
// it owns logind's name, answers calls and sends the screen saver, lock and sleep signals.
// BusDesktop connects to the address that PrivateBus read from the daemon's output, so the bus
// must be created first and outlive it. QtDBus passes calls at the login path to FakeLogind, whose
// pipe shows when the program lets its sleep lock go.
constexpr int kStartMs = 10000;
const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kDesktopConnection = QStringLiteral("test-desktop");

}  // namespace

PrivateBus::PrivateBus() {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--print-address"),
                   QStringLiteral("--nofork")});
    if (!daemon_.waitForStarted(kStartMs)) return;
    QByteArray printed;
    // The address may arrive in pieces, so reading goes on until its line ends. The bound holds
    // for each wait, not for their sum.
    while (!printed.contains('\n') && daemon_.waitForReadyRead(kStartMs)) {
        printed += daemon_.readAllStandardOutput();
    }
    address_ = QString::fromUtf8(printed).trimmed();
}

PrivateBus::~PrivateBus() {
    daemon_.terminate();
    daemon_.waitForFinished(kStartMs);
}

FakeLogind::FakeLogind() {
    // Close-on-exec keeps the write end out of programs started later, where a copy would hold the
    // lock open. With both ends at -1, Inhibit is left unhandled.
    if (pipe2(delayLock_, O_CLOEXEC) != 0) delayLock_[0] = delayLock_[1] = -1;
}

FakeLogind::~FakeLogind() {
    for (int end : delayLock_) {
        if (end >= 0) close(end);
    }
}

QString FakeLogind::introspect(const QString& /*path*/) const {
    return {};
}

bool FakeLogind::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.member() == QStringLiteral("GetSession")) {
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kOwnSessionPath))));
        return true;
    }
    if (message.member() == QStringLiteral("Inhibit") && delayLock_[1] >= 0) {
        inhibited = message.arguments();
        connection.send(
            message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(delayLock_[1]))));
        // QDBusUnixFileDescriptor holds a duplicate, so this end can go. Kept open, it would hide
        // the release from the read end. The -1 also means that the lock is given only once.
        close(delayLock_[1]);
        delayLock_[1] = -1;
        return true;
    }
    return false;
}

bool FakeLogind::delayLockReleased() const {
    if (delayLock_[1] >= 0) return false;
    pollfd end{.fd = delayLock_[0], .events = POLLIN, .revents = 0};
    // A zero timeout asks for the present state without waiting. POLLHUP comes once no write end
    // is open; a descriptor of -1 is ignored by poll and gives false.
    return poll(&end, 1, 0) == 1 && (end.revents & POLLHUP) != 0;
}

BusDesktop::BusDesktop(const QString& address)
    : connection_(QDBusConnection::connectToBus(address, kDesktopConnection)) {
    ready_ = connection_.isConnected() && connection_.registerService(kLoginService) &&
             connection_.registerVirtualObject(kLoginPath, &logind_);
}

BusDesktop::~BusDesktop() {
    connection_.unregisterObject(kLoginPath);
    // QtDBus keeps connections by name, so without this a later BusDesktop would get the old
    // connection back.
    QDBusConnection::disconnectFromBus(kDesktopConnection);
}

void BusDesktop::screenSaverActive(bool active) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                     QStringLiteral("org.freedesktop.ScreenSaver"),
                                                     QStringLiteral("ActiveChanged"));
    signal << active;
    connection_.send(signal);
}

void BusDesktop::sessionLock(const QString& sessionPath) {
    connection_.send(QDBusMessage::createSignal(
        sessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock")));
}

void BusDesktop::prepareForSleep(bool sleeping) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kLoginPath, QStringLiteral("org.freedesktop.login1.Manager"),
                                   QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    connection_.send(signal);
}

}  // namespace kestrelle::qt_testing
