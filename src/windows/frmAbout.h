// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/main_window.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace kestrelle::windows {

// Shows the program's name and picture inside the main window; the document window takes
// no input while it is open.
class frmAbout {
public:
    frmAbout(platform::Platform& platform, platform::MainWindow& main, platform::Window& document);
    ~frmAbout();
    frmAbout(const frmAbout&) = delete;
    frmAbout& operator=(const frmAbout&) = delete;

    void Load();
    void Show();  // loads the window first when it is not loaded, else brings it forward
    void Unload();
    bool loaded() const { return window_ != nullptr; }

    void Form_Load();
    void cmdOK_Click();
    void Form_Unload();

private:
    platform::FormSpec design();

    platform::Platform& platform_;
    platform::MainWindow& main_;
    platform::Window& document_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::windows
