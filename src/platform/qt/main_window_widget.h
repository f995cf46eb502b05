// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <functional>

namespace kestrelle::platform::qt {

// The main window; closing it asks the program, which may refuse (to keep unsaved work).
class MainWindowWidget final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowWidget(std::function<bool()> closed);

    // The program's main form is gone: raise no more events.
    void detach();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool()> closed_;
};

}  // namespace kestrelle::platform::qt
