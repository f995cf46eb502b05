// SPDX-License-Identifier: MIT
#include "platform/qt/loading_progress.h"

#include <QApplication>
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
        if (widget != nullptr && widget->isEnabled()) {
            widget->setEnabled(false);
            disabled_.emplace_back(widget);
        }
    }
    bar_ = std::make_unique<QProgressBar>();
    bar_->setFormat(kOpening);
    cancel_ = std::make_unique<QPushButton>(kCancel);
    cancel_->setShortcut(Qt::Key_Escape);
    connect(cancel_.get(), &QPushButton::clicked, this, [this] { cancelled_ = true; });
    window_->statusBar()->addPermanentWidget(bar_.get());
    window_->statusBar()->addPermanentWidget(cancel_.get());
    bar_->show();
    cancel_->show();
    window_->installEventFilter(this);
}

LoadingProgress::~LoadingProgress() {
    if (window_ != nullptr) {
        window_->removeEventFilter(this);
    }
    for (const QPointer<QWidget>& widget : disabled_) {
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
    bar_->setValue(total > 0 ? static_cast<int>(done * 100 / total) : 100);
    QApplication::processEvents();
    return !cancelled_;
}

bool LoadingProgress::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close) {
        cancelled_ = true;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrelle::platform::qt
