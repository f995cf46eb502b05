#include "platform/qt/form_sub_window.h"

#include <QCloseEvent>

namespace kestrelle::platform::qt {

FormSubWindow::FormSubWindow(std::function<void()> closeRequested, std::function<void()> resized)
    : closeRequested_(std::move(closeRequested)), resized_(std::move(resized)) {}

void FormSubWindow::detach() {
    closeRequested_ = nullptr;
    resized_ = nullptr;
}

// The handlers are copied before they run: the form may unload itself inside them,
// which detaches this window.
void FormSubWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (const auto handler = closeRequested_) {
        handler();
    }
}

void FormSubWindow::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    if (const auto handler = resized_) {
        handler();
    }
}

}  // namespace kestrelle::platform::qt
