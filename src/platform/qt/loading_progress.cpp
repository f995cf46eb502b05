// SPDX-License-Identifier: MIT
#include "platform/qt/loading_progress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace kestrelle::platform::qt {

namespace {

const QString kCancel = QStringLiteral("Cancel");
const QString kOpening = QStringLiteral("Opening %p%");

}  // namespace

LoadingProgress::LoadingProgress(QWidget& view)
    : window_(qobject_cast<QMainWindow*>(view.window())) {
    if (window_ == nullptr) {
        return;
    }
    // What would edit, save or close the document while it is half in.
    std::vector<QWidget*> input{window_->centralWidget(), window_->menuBar()};
    for (QToolBar* toolbar : window_->findChildren<QToolBar*>()) {
        input.push_back(toolbar);
    }
    for (QWidget* widget : input) {
        // Only widgets that were enabled are noted, so the destructor doesn't switch on one that
        // was already disabled before the loading.
        if (widget != nullptr && widget->isEnabled()) {
            widget->setEnabled(false);
            disabled_.emplace_back(widget);
        }
    }
    bar_ = std::make_unique<QProgressBar>();
    bar_->setFormat(kOpening);
    cancel_ = std::make_unique<QPushButton>(kCancel);
    // The click only sets the flag; the loading learns of it from the result of the next
    // advance().
    connect(cancel_.get(), &QPushButton::clicked, this, [this] { cancelled_ = true; });
    window_->statusBar()->addPermanentWidget(bar_.get());
    window_->statusBar()->addPermanentWidget(cancel_.get());
    bar_->show();
    cancel_->show();
    // Escape goes to whatever has the focus, if anything does: it is looked for on its way.
    QApplication::instance()->installEventFilter(this);
}

LoadingProgress::~LoadingProgress() {
    QApplication::instance()->removeEventFilter(this);
    for (const QPointer<QWidget>& widget : disabled_) {
        // A widget deleted during the loading reads as null here.
        if (widget != nullptr) {
            widget->setEnabled(true);
        }
    }
}

bool LoadingProgress::advance(qint64 done, qint64 total) {
    if (window_ == nullptr) {
        return true;
    }
    bar_->setMaximum(100);
    // Multiplied before dividing, as 3 / 8 alone would give 0: 3 of 8 gives 300 / 8 = 37. An empty
    // total counts as finished.
    bar_->setValue(total > 0 ? static_cast<int>(done * 100 / total) : 100);
    // Clicks, keys and repaints are delivered here, so cancelled_ can change during this call.
    // Other waiting events run too, and the caller must expect that.
    QApplication::processEvents();
    return !cancelled_;
}

bool LoadingProgress::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and sees every object's events; Escape in another window,
    // such as a dialog, passes through.
    if (widget == nullptr || widget->window() != window_) {
        return QObject::eventFilter(watched, event);
    }
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    // Compared with the window itself, since a close event for a widget inside it is not the main
    // window closing.
    const bool closing = watched == window_ && event->type() == QEvent::Close;
    if (escape || closing) {
        cancelled_ = true;
        // Ignoring a close event refuses it: the window stays open and only the loading is
        // cancelled.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrelle::platform::qt
