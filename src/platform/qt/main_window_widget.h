#pragma once

#include <QMainWindow>
#include <functional>

namespace kestrelle::platform::qt {

// The main window; closing it tells the program, which cannot refuse.
class MainWindowWidget final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowWidget(std::function<void()> closed);

    // The program's main form is gone: raise no more events.
    void detach();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> closed_;
};

}  // namespace kestrelle::platform::qt
