// SPDX-License-Identifier: MIT
#include "platform/qt/main_window_widget.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>

#include "platform/qt/dropped_file.h"

namespace kestrelle::platform::qt {

MainWindowWidget::MainWindowWidget(std::function<bool()> closed,
                                   std::function<void(const std::string& path)> fileDropped)
    : closed_(std::move(closed)), fileDropped_(std::move(fileDropped)) {
    // A file dropped anywhere a child does not take it: the document area, the toolbar.
    setAcceptDrops(fileDropped_ != nullptr);
}

// From now on the window closes without asking. Drops stay enabled on the widget, but both drop
// handlers find no function and take nothing.
void MainWindowWidget::detach() {
    closed_ = nullptr;
    fileDropped_ = nullptr;
}

void MainWindowWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (fileDropped_ && !droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindowWidget::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    // A copy, because the handler may lead to detach(), which would otherwise destroy the function
    // while it runs.
    const auto handler = fileDropped_;
    if (file.isEmpty() || !handler) return;
    event->acceptProposedAction();
    // The handler gets the path as bytes in the file system's encoding, not as Qt's UTF-16.
    handler(QFile::encodeName(file).toStdString());
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
    const auto handler = closed_;
    // With no handler the close is accepted; otherwise false from the handler keeps the window
    // open.
    if (handler && !handler()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace kestrelle::platform::qt
