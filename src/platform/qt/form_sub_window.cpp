// SPDX-License-Identifier: MIT
#include "platform/qt/form_sub_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

namespace kestrelle::platform::qt {

FormSubWindow::FormSubWindow(std::function<void()> closeRequested, std::function<void()> resized)
    : closeRequested_(std::move(closeRequested)), resized_(std::move(resized)) {
    connect(systemMenu(), &QMenu::aboutToShow, this, &FormSubWindow::fitWindowMenu);
}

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

// The window menu offers only what the window's border allows: Size not for a window of
// fixed size, and Stay on Top never, as no window of the document area stays on top.
// (Qt's own menu offers both whatever the border; its entries have no names but their
// captions, which Qt translates in its own context.)
void FormSubWindow::fitWindowMenu() {
    QMenu* menu = systemMenu();
    if (menu == nullptr) {
        return;
    }
    const bool fixedSize = minimumSize() == maximumSize();
    for (QAction* action : menu->actions()) {
        const QString caption = action->text();
        if (caption == QMdiSubWindow::tr("Stay on &Top") ||
            (fixedSize && caption == QMdiSubWindow::tr("&Size"))) {
            menu->removeAction(action);
        }
    }
}

}  // namespace kestrelle::platform::qt
