// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/file_work.h"
#include "engine/password_rules.h"
#include "platform/common_dialog.h"
#include "platform/form_spec.h"
#include "platform/main_window.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace kestrelle::dialogs {

// What a protection dialog declares: its window, its file dialog and its own messages.
struct DialogDesign {
    platform::FormSpec form;  // the cmdYes and cmdNo clicks and the close box are bound here
    platform::CommonDialog fileDialog;
    std::string passwordBox;
    engine::PasswordUse passwordUse = engine::PasswordUse::Protecting;
    std::string_view completeText;
    std::string completeTitle;
    std::string_view failureText;
};

// The steps that frmProtect and frmUNProtect share: choose a file before showing, take a
// password, run the file work with the progress bar, report the outcome, and give the
// document window back when unloading.
class ProtectionDialog {
public:
    virtual ~ProtectionDialog();
    ProtectionDialog(const ProtectionDialog&) = delete;
    ProtectionDialog& operator=(const ProtectionDialog&) = delete;

    void Load();
    void Show();  // brings the loaded dialog forward
    void Unload();
    bool loaded() const { return window_ != nullptr; }

    void Form_Load();
    void cmdYes_Click();
    void cmdNo_Click();
    void Form_Unload();

protected:
    ProtectionDialog(platform::Platform& platform, platform::MainWindow& main,
                     platform::Window& document, engine::Files& files, DialogDesign design);

    // The file work on the chosen file.
    virtual engine::Result work(const std::string& path, std::string_view password,
                                engine::ProgressSink& progress) = 0;

    platform::Platform& platform_;
    engine::Files& files_;

private:
    platform::FormSpec boundForm();
    void showOutcome(const engine::Result& result);

    platform::MainWindow& main_;
    platform::Window& document_;
    const DialogDesign design_;
    platform::CommonDialog fileDialog_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::dialogs
