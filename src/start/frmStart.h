// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/frmMain.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace kestrelle::start {

// The welcome window, the first and only window at start. Its OK button opens the main
// window and the document window and closes the welcome window for the rest of the run; its
// close box ends the program.
class frmStart {
public:
    // A file to open, when not empty, is opened as by Open once the main window shows.
    explicit frmStart(platform::Platform& platform, std::vector<std::string> filesToOpen = {});
    ~frmStart();
    frmStart(const frmStart&) = delete;
    frmStart& operator=(const frmStart&) = delete;

    // The start of the program: the welcome window; or, when the user unticked its "Show this
    // window at every start" (remembered in the settings), the main window at once, as OK
    // opens it.
    void Start();
    void Load();
    void Show();  // loads the window first when it is not loaded
    void Unload();
    bool loaded() const { return window_ != nullptr; }

    // Files a later start of the program handed over: opened as the file named at start is
    // (after OK, while the welcome window still shows), and the program comes to the front.
    void openHanded(const std::vector<std::string>& paths);

    // The main window that OK opened; null before.
    editor::frmMain* main() { return main_.get(); }

    void Form_Load();
    void cmdStart_Click();
    void chkShowAtStart_Click();

private:
    platform::FormSpec design();
    void closeBoxPressed();
    // What OK opens: the main window; then, once it shows, the last session's documents, the
    // file named at start and the recovery offer.
    void startMainWindow();
    void openWhatTheStartNames();

    platform::Platform& platform_;
    std::vector<std::string> filesToOpen_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<editor::frmMain> main_;
};

}  // namespace kestrelle::start
