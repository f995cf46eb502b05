// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "engine/password_rules.h"
#include "platform/common_dialog.h"
#include "platform/form_spec.h"
#include "platform/geometry.h"
#include "platform/window.h"

namespace kestrelle::dialogs {

// The progress bar of every protection dialog.
inline constexpr platform::ControlName<platform::ProgressBar> kProgressBar{"ProgressBar1"};

// Under the boxes of a new passphrase: its strength as a bar and a line, and a button that
// suggests one.
inline constexpr platform::ControlName<platform::ProgressBar> kStrengthBar{"barStrength"};
inline constexpr platform::ControlName<platform::TextBox> kStrengthLabel{"lblStrength"};
inline constexpr const char* kSuggestButton = "cmdSuggest";

// Below those, what encrypts for age keys instead of a passphrase: recipients typed or pasted,
// and a recipients file chosen by a button, whose name the label beside it shows.
inline constexpr platform::ControlName<platform::TextBox> kRecipientsBox{"txtRecipients"};
inline constexpr const char* kRecipientsFileButton = "cmdRecipientsFile";
inline constexpr platform::ControlName<platform::TextBox> kRecipientsFileLabel{"lblRecipientsFile"};

// Where the protection and encryption windows differ; the rest of them is the same.
struct DialogLayout {
    std::string name;
    std::string caption;
    double height = 0;  // without the room that `lowered` and a confirm box add
    platform::TwipRect notePlace;
    std::string note;
    std::string passwordFrame;
    std::string passwordLabel = "Enter a Password:";
    platform::ControlName<platform::TextBox> passwordBox{};
    int passwordMaxLength = static_cast<int>(engine::kMaxPasswordCharacters);  // 0: any length
    // A second box, below the first, to type a new passphrase again; none without a name.
    std::string confirmLabel;
    platform::ControlName<platform::TextBox> confirmBox{};
    // The strength bar and line and the Suggest button below the boxes: for a new passphrase.
    bool ratesPassphrase = false;
    // The recipients rows, for encrypting for age keys instead.
    bool offersRecipients = false;
    std::string continueFrame;
    double yesLeft = 0;
    double noLeft = 0;
    double progressTop = 0;
    // How much further down everything below the note sits, to leave room for a longer note.
    double lowered = 0;
    // The password boxes have Show: the encryption dialogs' long passphrases are worth seeing.
    bool showToggle = false;
};

// The window of a protection or encryption dialog, controls in keyboard focus order.
platform::FormSpec protectionDialogForm(const DialogLayout& layout);

// The file dialog of the dialogs that take a text file, as it starts.
platform::CommonDialog textFileChoice();

}  // namespace kestrelle::dialogs
