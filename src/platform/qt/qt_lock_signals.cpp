// SPDX-License-Identifier: MIT
#include "platform/qt/qt_lock_signals.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QTimer>
#include <utility>

namespace kestrelle::platform::qt {

namespace {

const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLoginSession = QStringLiteral("org.freedesktop.login1.Session");

// Each watch has connections of its own, which end with it.
QString connectionName(const char* bus) {
    static int watches = 0;
    return QStringLiteral("kestrelle-lock-%1-%2").arg(++watches).arg(QLatin1String(bus));
}

QDBusConnection connectTo(const QString& address, QDBusConnection::BusType standard,
                          const QString& name) {
    return address.isEmpty() ? QDBusConnection::connectToBus(standard, name)
                             : QDBusConnection::connectToBus(address, name);
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            return true;
        default:
            return false;
    }
}

}  // namespace

// A bus that is not there gives a connection that is not connected, on which every connect and
// call fails quietly: nothing is ever raised from it.
QtLockSignals::QtLockSignals(const LockSignalBuses& buses, const services::Clock& clock,
                             std::function<void(LockSignal)> raised)
    : clock_(clock),
      raised_(std::move(raised)),
      lastInput_(clock.secondsSinceMidnight()),
      sessionName_(connectionName("session")),
      loginName_(connectionName("login")),
      session_(connectTo(buses.sessionAddress, QDBusConnection::SessionBus, sessionName_)),
      login_(connectTo(buses.loginAddress, QDBusConnection::SystemBus, loginName_)) {
    QCoreApplication::instance()->installEventFilter(this);
    // Desktops emit it on more than one path (KDE on /ScreenSaver too): any path will do.
    session_.connect(QString(), QString(), kScreenSaverInterface, QStringLiteral("ActiveChanged"),
                     this, SLOT(screenSaverActiveChanged(bool)));
    login_.connect(kLoginService, kLoginPath, kLoginManager, QStringLiteral("PrepareForSleep"),
                   this, SLOT(prepareForSleep(bool)));
    watchOwnSession();
    delaySleep();
}

QtLockSignals::~QtLockSignals() {
    QDBusConnection::disconnectFromBus(sessionName_);
    QDBusConnection::disconnectFromBus(loginName_);
}

// logind names the session of the caller "auto" (the user's graphical session when the process
// runs outside one); its Lock signal comes from that session's own object. Asked without
// waiting, so that a slow bus never holds up the window.
void QtLockSignals::watchOwnSession() {
    QDBusMessage call = QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager,
                                                       QStringLiteral("GetSession"));
    call << QStringLiteral("auto");
    auto* answer = new QDBusPendingCallWatcher(login_.asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                finished->deleteLater();
                if (reply.isError()) return;
                login_.connect(kLoginService, reply.value().path(), kLoginSession,
                               QStringLiteral("Lock"), this, SLOT(sessionLocked()));
            });
}

void QtLockSignals::delaySleep() {
    QDBusMessage call = QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Kestrelle")
         << QStringLiteral("Locking the open encrypted document") << QStringLiteral("delay");
    auto* answer = new QDBusPendingCallWatcher(login_.asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                finished->deleteLater();
                if (!reply.isError()) sleepDelay_ = reply.value();
            });
}

bool QtLockSignals::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (isUserInput(event->type())) lastInput_ = clock_.secondsSinceMidnight();
    return false;
}

// From the event loop, after the bus's delivery is over: the handler may end this watch.
void QtLockSignals::raise(LockSignal signal) {
    QTimer::singleShot(0, this, [raised = raised_, signal] { raised(signal); });
}

void QtLockSignals::screenSaverActiveChanged(bool active) {
    if (active) raise(LockSignal::ScreenLocked);
}

void QtLockSignals::sessionLocked() {
    raise(LockSignal::SessionLocked);
}

// The delay lock goes with the watch, which the lock ends; one taken again after the machine
// wakes serves the next sleep.
void QtLockSignals::prepareForSleep(bool sleeping) {
    if (sleeping) {
        raise(LockSignal::Sleeping);
    } else {
        delaySleep();
    }
}

}  // namespace kestrelle::platform::qt
