// SPDX-License-Identifier: MIT
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/qt/pictures.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/single_instance.h"
#include "services/freed_memory.h"
#include "start/frmStart.h"

using kestrelle::platform::qt::SingleInstance;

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
    // One program per user and display: a later start hands its file to it, which opens it.
    kestrelle::start::frmStart* running = nullptr;
    std::unique_ptr<SingleInstance> instance;
    if (!invocation.newInstance) {
        SingleInstance::Claim claim = SingleInstance::claim(
            SingleInstance::socketPathForThisDisplay(), invocation.filesToOpen,
            [&running](const std::vector<std::string>& handed) {
                if (running != nullptr) running->openHanded(handed);
            });
        if (claim.handedOver) return 0;
        if (!claim.refusal.empty()) {
            std::fprintf(stderr, "kestrelle: running on its own: %s\n", claim.refusal.c_str());
        }
        instance = std::move(claim.instance);
    }
    kestrelle::platform::qt::QtPlatform platform;
    int code = 0;
    {
        kestrelle::start::frmStart welcome(platform, invocation.filesToOpen);
        running = &welcome;
        welcome.Start();
        code = QApplication::exec();
        running = nullptr;
    }
    // Unloaded windows are deleted by the event loop, which has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}
