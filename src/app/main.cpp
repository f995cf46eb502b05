// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <string>

#include "platform/qt/pictures.h"
#include "platform/qt/qt_platform.h"
#include "start/frmStart.h"

namespace {

// The file that a file manager names when it opens one with the program ("kestrelle %f"),
// made absolute now: the welcome window changes the current folder before it is opened.
std::string fileToOpen(const QStringList& arguments) {
    if (arguments.size() < 2) {
        return {};
    }
    return QFile::encodeName(QFileInfo(arguments.at(1)).absoluteFilePath()).toStdString();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrelle"));
    QApplication::setWindowIcon(kestrelle::platform::qt::programIcon());
    // Lets the desktop match the windows with the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrelle"));
    kestrelle::platform::qt::QtPlatform platform;
    int code = 0;
    {
        kestrelle::start::frmStart welcome(platform, fileToOpen(QCoreApplication::arguments()));
        welcome.Show();
        code = QApplication::exec();
    }
    // Unloaded windows are deleted by the event loop, which has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}
