#include <QApplication>
#include <QIcon>

#include "editor/frmMain.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrelle"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/changes-prevent.png")));
    kestrelle::platform::qt::QtPlatform platform;
    int code = 0;
    {
        kestrelle::editor::frmMain main(platform);
        main.Start();
        code = QApplication::exec();
    }
    // Unloaded windows are deleted by the event loop, which has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}
