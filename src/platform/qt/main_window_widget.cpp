#include "platform/qt/main_window_widget.h"

#include <QCloseEvent>

namespace kestrelle::platform::qt {

MainWindowWidget::MainWindowWidget(std::function<void()> closed) : closed_(std::move(closed)) {}

void MainWindowWidget::detach() {
    closed_ = nullptr;
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    if (const auto handler = closed_) {
        handler();
    }
}

}  // namespace kestrelle::platform::qt
