// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>

namespace kestrelle::platform::qt {

// The main window; closing it asks the program, which may refuse (to keep unsaved work).
class MainWindowWidget final : public QMainWindow {
    Q_OBJECT
public:
    MainWindowWidget(std::function<bool()> closed,
                     std::function<void(const std::string& path)> fileDropped);

    // The program's main form is gone: raise no more events.
    void detach();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<bool()> closed_;
    std::function<void(const std::string& path)> fileDropped_;
};

}  // namespace kestrelle::platform::qt
