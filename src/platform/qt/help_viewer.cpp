// SPDX-License-Identifier: MIT
#include "platform/qt/help_viewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QUrl>

namespace kestrelle::platform::qt {

namespace {

const QString kViewerTitle = QStringLiteral("Kestrelle Help");
// Room for the manual's lines at a comfortable reading width.
constexpr QSize kViewerSize{640, 600};

}  // namespace

HelpViewer::HelpViewer() {
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(kViewerTitle);
    // The manual's own links are anchors in the same page; nothing outside is ever opened.
    setOpenExternalLinks(false);
    resize(kViewerSize);
    // Escape closes the manual, as it closes the program's other windows.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
                     &QWidget::close);
}

// A failed read ends in the same steps as a good one: the message takes the page's place and the
// window still comes forward.
void HelpViewer::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(path, file.errorString());
    } else {
        const QByteArray page = file.readAll();
        // readAll returns whatever it got and gives no sign of an error, so the file is asked
        // afterwards; otherwise half a page would pass for the whole.
        if (file.error() != QFileDevice::NoError) {
            showMessage(path, file.errorString());
        } else {
            // Relative references in the page resolve against this URL. The path is made absolute
            // because `path` may be relative to the current folder.
            document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
            setHtml(QString::fromUtf8(page));
            const QString title = documentTitle();
            // Without a title of its own, the page gets the standard one rather than keeping that
            // of a page shown earlier.
            setWindowTitle(title.isEmpty() ? kViewerTitle : title);
        }
    }
    moveCursor(QTextCursor::Start);
    show();
    raise();
    activateWindow();
}

void HelpViewer::showMessage(const QString& path, const QString& reason) {
    setWindowTitle(kViewerTitle);
    // Both values go in with one call, so a file named "a%2.html" keeps its "%2" instead of having
    // the reason put there.
    setPlainText(QStringLiteral("The help file could not be opened.\n\n"
                                "File: %1\nReason: %2\n\n"
                                "Reinstalling Kestrelle puts the help file back.")
                     .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason));
}

QString findHelpFile(const QString& name, const QString& dataFolder) {
    // An absolute name is final even when nothing is there; the data folder is tried only for
    // relative names.
    if (QFileInfo::exists(name) || QFileInfo(name).isAbsolute()) {
        return name;
    }
    const QString installed = QDir(dataFolder).filePath(name);
    return QFileInfo::exists(installed) ? installed : name;
}

QString installedDataFolder() {
    return QStringLiteral(KESTRELLE_DATA_FOLDER);
}

}  // namespace kestrelle::platform::qt
