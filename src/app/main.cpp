// SPDX-License-Identifier: MIT
#include <QApplication>

#include "app/command_line.h"
#include "platform/qt/pictures.h"
#include "platform/qt/qt_platform.h"
#include "services/freed_memory.h"
#include "start/frmStart.h"

int main(int argc, char* argv[]) {
    // Before any document's text is in memory: whatever of it is freed is overwritten.
    kestrelle::services::overwriteFreedMemory();
    // Named before the command line is read: its help and version answers use the names, and
    // they come before any window, so that they work without a display.
    QCoreApplication::setApplicationName(QStringLiteral("Kestrelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRELLE_VERSION));
    const kestrelle::app::Invocation invocation = kestrelle::app::readCommandLine(argc, argv);
    if (invocation.exitStatus) return *invocation.exitStatus;
    QApplication app(argc, argv);
    QApplication::setWindowIcon(kestrelle::platform::qt::programIcon());
    // Lets the desktop match the windows with the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrelle"));
    kestrelle::platform::qt::QtPlatform platform;
    int code = 0;
    {
        kestrelle::start::frmStart welcome(platform, invocation.fileToOpen);
        welcome.Show();
        code = QApplication::exec();
    }
    // Unloaded windows are deleted by the event loop, which has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}
