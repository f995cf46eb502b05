// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/files.h"
#include "platform/main_window.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace kestrelle::dialogs {

// The "Keys..." window: the identity files that open files encrypted for age keys, as the
// settings name them. An existing identity file is added, or a new identity made, and the
// public key of the one selected is shown to be copied and given to whoever encrypts for it.
// The document window takes no input while it is open.
class frmKeys {
public:
    frmKeys(platform::Platform& platform, platform::MainWindow& main, platform::Window& document,
            files::Files& files = files::systemFiles());
    ~frmKeys();
    frmKeys(const frmKeys&) = delete;
    frmKeys& operator=(const frmKeys&) = delete;

    void Show();  // loads the window first when it is not loaded, else brings it forward
    void Unload();
    bool loaded() const { return window_ != nullptr; }

    void Form_Load();
    void lstIdentities_SelChange();
    void cmdAdd_Click();
    void cmdNew_Click();
    void cmdCopy_Click();
    void cmdClose_Click();
    void Form_Unload();

private:
    platform::FormSpec design();
    // The list as the settings have it, with the file at `path` selected and its public keys
    // shown; none selected without a path.
    void showIdentityFiles(const std::string& path, const std::string& publicKeys);
    void showPublicKeys(const std::string& path);
    void showRefusal(const std::string& text, const std::string& reason);
    bool chooseFile(bool forSaving, const std::string& title, const std::string& proposed,
                    std::vector<platform::DialogChoice> choices = {});

    platform::Platform& platform_;
    platform::MainWindow& main_;
    platform::Window& document_;
    files::Files& files_;
    platform::CommonDialog fileDialog_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::dialogs
