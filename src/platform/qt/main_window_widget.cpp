// SPDX-License-Identifier: MIT
#include "platform/qt/main_window_widget.h"

#include <QCloseEvent>

namespace kestrelle::platform::qt {

MainWindowWidget::MainWindowWidget(std::function<bool()> closed) : closed_(std::move(closed)) {}

void MainWindowWidget::detach() {
    closed_ = nullptr;
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
    const auto handler = closed_;
    if (handler && !handler()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace kestrelle::platform::qt
