// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <vector>

class QMainWindow;

namespace kestrelle::platform::qt {

// While a long text goes into the document, the status bar of the view's main window shows how
// far it is, with a Cancel button (and Escape); the rest of the window takes no input meanwhile,
// and it repaints between pieces, so it never looks frozen. A view outside a main window shows
// nothing and cannot be cancelled.
class LoadingProgress final : public QObject {
public:
    explicit LoadingProgress(QWidget& view);
    ~LoadingProgress() override;
    LoadingProgress(const LoadingProgress&) = delete;
    LoadingProgress& operator=(const LoadingProgress&) = delete;

    // Shows that `done` of `total` are in and lets the window repaint; false once the user has
    // cancelled.
    bool advance(qint64 done, qint64 total);

protected:
    // Escape in the window, and closing it, cancel the loading.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMainWindow> window_;
    std::unique_ptr<QProgressBar> bar_;
    std::unique_ptr<QPushButton> cancel_;
    std::vector<QPointer<QWidget>> disabled_;
    bool cancelled_ = false;
};

}  // namespace kestrelle::platform::qt
