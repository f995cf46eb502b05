// SPDX-License-Identifier: MIT
#include "dialogs/protection_dialog.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "dialogs/dialog_layout.h"
#include "dialogs/failure_title.h"
#include "dialogs/progress_bar_sink.h"
#include "dialogs/ready_text.h"
#include "engine/messages.h"
#include "files/same_file.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "secret_prompts/password_texts.h"

namespace kestrelle::dialogs {

namespace {

// About a title bar's height: enough to see the window behind.
constexpr double kCascadeStep = 360;

}  // namespace

WorkResult toWorkResult(const files::Result& result) {
    switch (result.outcome) {
        case files::Outcome::Completed:
            return {WorkResult::Outcome::Completed, {}, result.outputPath};
        case files::Outcome::WrongPassword:
            return {WorkResult::Outcome::WrongPassword, {}};
        case files::Outcome::Failed:
            break;
    }
    return {WorkResult::Outcome::Failed, result.reason};
}

ProtectionDialog::ProtectionDialog(platform::Platform& platform, platform::MainWindow& main,
                                   platform::Window& document, files::Files& files,
                                   DialogDesign design)
    : platform_(platform),
      files_(files),
      main_(main),
      document_(document),
      design_(std::move(design)) {}

ProtectionDialog::~ProtectionDialog() = default;

platform::FormSpec ProtectionDialog::boundForm() {
    platform::FormSpec form = design_.form;
    for (platform::ControlSpec& control : form.controls) {
        if (control.name == "cmdYes") control.click = [this] { cmdYes_Click(); };
        if (control.name == "cmdNo") control.click = [this] { cmdNo_Click(); };
        if (design_.enterPressesYes && !control.passwordChar.empty()) {
            control.enter = [this] { cmdYes_Click(); };
        }
        bind(control);
    }
    form.closeRequested = [this] { Unload(); };
    return form;
}

void ProtectionDialog::Load() {
    window_ = platform_.loadWindow(boundForm());
    Form_Load();
}

void ProtectionDialog::LoadFor(const std::string& path) {
    chosenBeforeLoad_ = path;
    Load();
}

void ProtectionDialog::Show() {
    window_->show();
}

void ProtectionDialog::Unload() {
    Form_Unload();
    window_.reset();
}

void ProtectionDialog::Form_Load() {
    const platform::TwipSize size = design_.form.size;
    // A step apart from the dialog that opened before it, so both stay in sight.
    const double step = design_.cascade * kCascadeStep;
    platform::TwipRect place =
        platform::centredOverDocument(platform_.screenSize(), main_.scaleSize(), size);
    place.left += step;
    place.top += step;
    window_->move(place);
    document_.setEnabled(false);
    window_->hide();  // only the file dialog is seen while the file is chosen

    fileDialog_ = design_.fileDialog;  // every load asks afresh
    if (!proposed_.empty()) fileDialog_.FileName = proposed_;
    fileDialog_.Flags = platform::DialogFlags{platform::DialogFlag::FileMustExist,
                                              platform::DialogFlag::HideReadOnly};
    try {
        if (chosenBeforeLoad_.empty()) {
            platform_.showOpen(fileDialog_);
        } else {
            fileDialog_.FileName = std::exchange(chosenBeforeLoad_, {});
        }
        window_->show();
        window_->control(kProgressBar).setVisible(true);
    } catch (const platform::PlatformError&) {
        // No file, no dialog: unloading gives the document window and the status text back,
        // and the next command asks for a file again. A cancel is not reported.
        Unload();
    }
}

void ProtectionDialog::cmdYes_Click() {
    const std::string typed = window_->control(design_.passwordBox).text();
    if (!accepts(typed)) return;
    const std::optional<files::ExistingOutput> existing = askBeforeReplacing();
    if (!existing) {
        Unload();  // both files stay as they are
        return;
    }
    window_->setMousePointer(platform::MousePointer::Hourglass);
    ProgressBarSink progress(window_->control(kProgressBar));
    const WorkResult result = work(fileDialog_.FileName, typed, progress, *existing);
    window_->setMousePointer(platform::MousePointer::Default);
    showOutcome(result);
}

bool ProtectionDialog::followsPasswordRules(engine::PasswordUse use, const std::string& typed) {
    const auto refusal = engine::refusePassword(use, typed);
    if (refusal) {
        platform_.msgBox(engine::messages::passwordRefusal(*refusal),
                         platform::MessageStyle::Exclamation, secret_prompts::kPasswordErrorTitle);
    }
    return !refusal;
}

std::optional<files::ExistingOutput> ProtectionDialog::askBeforeReplacing() {
    const std::optional<std::string> output = outputPathFor(fileDialog_.FileName);
    std::error_code unknown;
    // A link, even to nothing, is something there: the work would not make a new file over it.
    // The chosen file itself is never replaced: the work says so.
    if (!output || !std::filesystem::exists(std::filesystem::symlink_status(*output, unknown)) ||
        files::namesSameFile(fileDialog_.FileName, *output))
        return files::ExistingOutput::Refused;
    const std::string question =
        std::filesystem::path(*output).filename().string() + " exists. Replace it?";
    if (platform_.msgBox(question, platform::MessageStyle::QuestionYesNoDefaultNo,
                         design_.completeTitle) == platform::Answer::Yes)
        return files::ExistingOutput::Replaced;
    return std::nullopt;
}

void ProtectionDialog::showOutcome(const WorkResult& result) {
    switch (result.outcome) {
        case WorkResult::Outcome::WrongPassword:
            // The dialog stays open, its password as typed, for another try.
            platform_.msgBox(design_.wrongPasswordText, platform::MessageStyle::Critical,
                             design_.passwordErrorTitle);
            return;
        case WorkResult::Outcome::Completed:
            platform_.msgBox(platform::withReason(design_.completeText, result.outputPath),
                             platform::MessageStyle::Information, design_.completeTitle);
            break;
        case WorkResult::Outcome::Failed:
            platform_.msgBox(platform::withReason(design_.failureText, result.reason),
                             platform::MessageStyle::Critical, kFailureTitle);
            break;
    }
    Unload();
}

void ProtectionDialog::cmdNo_Click() {
    Unload();
}

void ProtectionDialog::Form_Unload() {
    document_.setEnabled(true);
    main_.setStatusText(kReadyText);
    main_.refreshStatusBar();
}

}  // namespace kestrelle::dialogs
