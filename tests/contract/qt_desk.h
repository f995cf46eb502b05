// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desk.h"
#include "platform/qt/qt_platform.h"

// Names are enough for the references returned below, so the Qt widget headers are included only
// where the methods are written.
class QLineEdit;
class QMainWindow;
namespace kestrelle::platform::qt {
class PlainTextView;
}
class QWidget;

namespace kestrelle::contract {

// The desk on the Qt platform: the user's actions are Qt's own input events on the real
// widgets, offscreen.
class QtDesk : public DeskDesign {
public:
    static constexpr const char* kName = "Qt";

    QtDesk();
    // Written out because the windows must go before the pending widgets are deleted. It is not
    // virtual: a QtDesk is held and destroyed as a QtDesk, not through DeskDesign.
    ~QtDesk();

    platform::Platform& platform() { return platform_; }
    platform::MainWindow& mainWindow() { return *main_; }
    platform::Window& window() { return *window_; }
    // The document through the seam's interface; edit() gives the widget behind it, for sending
    // input and reading marks.
    platform::RichTextBox& document() { return window_->richTextBox(kDocument); }

    void show();
    void type(std::string_view typed);
    void select(long start, long length);
    void rightClick();
    void typeIntoTextBox(std::string_view typed);
    void enterInTextBox();
    void clickListLine(std::size_t place);
    void clickButton();
    void clickCheckBox();
    void clickToolButton(const std::string& key);
    void clickTab(std::size_t place);
    void closeTab(std::size_t place);
    void escapeInFindBar();
    void willCancelFileDialog();
    void willCancelProgramWait();
    void willChooseFile(const std::string& path, std::size_t filter);
    void willChooseFiles(const std::vector<std::string>& paths);
    void willAnswerUnsaved(platform::UnsavedChoice choice,
                           const std::vector<std::size_t>& unticked);
    void clipboardHoldsPicture();
    void sendEndSignal(platform::EndSignal signal);
    bool waitFor(const std::function<bool()>& done);
    // The time is real here: 300 milliseconds make the test run 300 milliseconds longer, where
    // FakeDesk only moves its clock.
    void letTimePass(int milliseconds);
    std::vector<platform::TextMatch> highlightedMatches();

private:
    // Each of these four finds its widget anew at every call, so no pointer is kept that could
    // outlive the widget.
    QMainWindow& mainWidget();
    QWidget& form();
    platform::qt::PlainTextView& edit();
    QLineEdit& textBox();

    // Stands before the windows it makes, so that it is destroyed after them.
    platform::qt::QtPlatform platform_;
    std::unique_ptr<platform::MainWindow> main_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::contract
