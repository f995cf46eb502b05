// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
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

// How the file work ended, as a dialog tells it.
struct WorkResult {
    enum class Outcome { Completed, WrongPassword, Failed };
    Outcome outcome = Outcome::Failed;
    std::string reason;      // for Failed: what went wrong, shown below the dialog's own text
    std::string outputPath;  // for Completed: the file written
};
WorkResult toWorkResult(const files::Result& result);

// What a protection or encryption dialog declares: its window, its file dialog and its own
// messages.
struct DialogDesign {
    platform::FormSpec form;  // the cmdYes and cmdNo clicks and the close box are bound here
    platform::CommonDialog fileDialog;
    platform::ControlName<platform::TextBox> passwordBox{};
    std::string_view completeText;
    std::string completeTitle;
    std::string_view failureText;
    std::string_view wrongPasswordText;
    std::string passwordErrorTitle;  // of the wrong password's message
    // Steps down and to the right of the first dialog's place, so that two dialogs open at
    // once do not hide each other exactly.
    int cascade = 0;
    // Enter in a password box presses Yes: the encryption dialogs' boxes. The protection
    // dialogs' keep Enter from starting the work, as they always have.
    bool enterPressesYes = false;
};

// The steps that the protection dialogs (frmProtect, frmUNProtect) and the encryption dialogs
// (frmEncrypt, frmDecrypt) share: choose a file before showing, take a password, run the file
// work with the progress bar, report the outcome, and give the document window back when
// unloading.
class ProtectionDialog {
public:
    virtual ~ProtectionDialog();
    ProtectionDialog(const ProtectionDialog&) = delete;
    ProtectionDialog& operator=(const ProtectionDialog&) = delete;

    void Load();
    // Loads the dialog for a file already chosen, such as one the desktop handed the program:
    // no file dialog is shown.
    void LoadFor(const std::string& path);
    // The file the next load's file dialog proposes, such as the active document's; empty: the
    // dialog's own start.
    void proposeFile(const std::string& path) { proposed_ = path; }
    void Show();  // brings the loaded dialog forward
    void Unload();
    bool loaded() const { return window_ != nullptr; }

    void Form_Load();
    void cmdYes_Click();
    void cmdNo_Click();
    void Form_Unload();

protected:
    ProtectionDialog(platform::Platform& platform, platform::MainWindow& main,
                     platform::Window& document, files::Files& files, DialogDesign design);

    // Binds a dialog's own handlers to a control of its design before the window is loaded.
    virtual void bind(platform::ControlSpec& /*control*/) {}
    // Whether the typed password can be used; tells the user why not.
    virtual bool accepts(const std::string& typed) = 0;
    // The file the work writes for the chosen one; none when the name gives none.
    virtual std::optional<std::string> outputPathFor(const std::string& chosen) const = 0;
    // The file work on the chosen file.
    virtual WorkResult work(const std::string& path, std::string_view password,
                            files::ProgressSink& progress, files::ExistingOutput existing) = 0;

    // The protection dialogs' check: the engine's rules for a password.
    bool followsPasswordRules(engine::PasswordUse use, const std::string& typed);
    platform::Window& window() { return *window_; }
    const std::string& chosenFile() const { return fileDialog_.FileName; }

    platform::Platform& platform_;
    files::Files& files_;

private:
    platform::FormSpec boundForm();
    // Replaced when the user says so; empty when the user keeps the file there.
    std::optional<files::ExistingOutput> askBeforeReplacing();
    void showOutcome(const WorkResult& result);

    platform::MainWindow& main_;
    platform::Window& document_;
    const DialogDesign design_;
    platform::CommonDialog fileDialog_;
    std::string chosenBeforeLoad_;
    std::string proposed_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::dialogs
