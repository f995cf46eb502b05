// SPDX-License-Identifier: MIT
#pragma once

#include <QMdiSubWindow>
#include <functional>

namespace kestrelle::platform::qt {

// A form's window inside the main window's document area. The close box only tells the
// form, which decides whether to unload; the window never closes by itself.
class FormSubWindow final : public QMdiSubWindow {
    Q_OBJECT
public:
    FormSubWindow(std::function<void()> closeRequested, std::function<void()> resized);

    // The form is gone: raise none of its events from now on.
    void detach();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitWindowMenu();

    std::function<void()> closeRequested_;
    std::function<void()> resized_;
};

}  // namespace kestrelle::platform::qt
