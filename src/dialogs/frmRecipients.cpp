// SPDX-License-Identifier: MIT
#include "dialogs/frmRecipients.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "dialogs/file_filters.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "secret_prompts/identity_files.h"
#include "secret_prompts/key_file_reading.h"

namespace kestrelle::dialogs {

namespace {

using platform::ControlKind;

// Lets the user build the list of recipients a document is encrypted for and hands it to a
// callback on Save. The list lives in recipients_, and the list box is refilled from it after each
// change. Typed lines, recipients files and the user's own identities all go through add(), which
// refuses by throwing KeyError; the handlers turn that into a message. Show() disables the
// document window on loading and Form_Unload() enables it again, so a loaded window has to be
// closed through Unload(). Handlers that wait on another dialog check loaded() before they touch
// the window again.
constexpr platform::TwipSize kSize{7320, 4140};
constexpr platform::ControlName<platform::ListBox> kRecipientList{"lstRecipients"};
constexpr platform::ControlName<platform::TextBox> kRecipientBox{"txtRecipient"};
constexpr const char* kTitle = "Encrypt for Recipients";
constexpr const char* kLineRefused = "The Recipient cannot be used.";
constexpr const char* kFileRefused = "The file cannot be used as a recipients file.";
constexpr const char* kOwnRefused = "Your own key cannot be added.";
constexpr const char* kNoRecipient = "Add at least one Recipient.";
constexpr const char* kNoIdentityFile =
    "No identity file is named yet: make or add one in the Keys window (File menu).";

}  // namespace

frmRecipients::frmRecipients(platform::Platform& platform, platform::MainWindow& main,
                             platform::Window& document)
    : platform_(platform), main_(main), document_(document) {}

frmRecipients::~frmRecipients() = default;

// The handlers capture `this`, so the window must not outlive this object; window_ owns it for
// that reason. The caption of Save is read from saving_ here and not updated later, so saving_ has
// to be set before this is called. Enter in the text box does the same as Add, and the close box
// the same as Cancel.
platform::FormSpec frmRecipients::design() {
    return {
        .name = "frmRecipients",
        .caption = kTitle,
        .size = kSize,
        .border = platform::BorderStyle::FixedSingle,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls =
            {
                {.kind = ControlKind::Label,
                 .name = "lblRecipients",
                 .place = {120, 120, 5400, 255},
                 .text = "Encrypt the document for:"},
                {.kind = ControlKind::ListBox,
                 .name = kRecipientList.name,
                 .place = {120, 420, 5400, 1800},
                 .accessibleName = "Recipients"},
                {.kind = ControlKind::Button,
                 .name = "cmdRemove",
                 .place = {5760, 420, 1335, 345},
                 .text = "&Remove",
                 .click = [this] { cmdRemove_Click(); },
                 .accessibleDescription = "Removes the selected recipient"},
                {.kind = ControlKind::Button,
                 .name = "cmdAddOwn",
                 .place = {5760, 840, 1335, 345},
                 .text = "&My Own Key",
                 .click = [this] { cmdAddOwn_Click(); },
                 .accessibleDescription = "Adds the public keys of your identity files"},
                {.kind = ControlKind::Button,
                 .name = "cmdAddFile",
                 .place = {5760, 1260, 1335, 345},
                 .text = "From &File...",
                 .click = [this] { cmdAddFile_Click(); },
                 .accessibleDescription = "Adds the recipients of a recipients file"},
                {.kind = ControlKind::Label,
                 .name = "lblRecipient",
                 .place = {120, 2340, 5400, 255},
                 .text = "Recipient (age1... or ssh-ed25519 ...):"},
                {.kind = ControlKind::TextBox,
                 .name = kRecipientBox.name,
                 .place = {120, 2640, 5400, 300},
                 .enter = [this] { cmdAddLine_Click(); },
                 .accessibleName = "Recipient to add"},
                {.kind = ControlKind::Button,
                 .name = "cmdAddLine",
                 .place = {5760, 2625, 1335, 345},
                 .text = "&Add",
                 .click = [this] { cmdAddLine_Click(); },
                 .accessibleDescription = "Adds the recipient typed or pasted"},
                {.kind = ControlKind::Button,
                 .name = "cmdSave",
                 .place = {4305, 3300, 1335, 345},
                 .text = saving_ == Saving::AsksWhere ? "&Save..." : "&Save",
                 .click = [this] { cmdSave_Click(); },
                 .accessibleDescription = "Saves the document encrypted for these recipients"},
                {.kind = ControlKind::Button,
                 .name = "cmdCancel",
                 .place = {5760, 3300, 1335, 345},
                 .text = "Cancel",
                 .click = [this] { cmdCancel_Click(); },
                 .cancel = true},
            },
        .closeRequested = [this] { Unload(); },
    };
}

// When the window stays loaded, `lines` is ignored and the list stays as the user has edited it.
// With a window open for AsksWhere, a call with WithoutDialog unloads it, so the list is built
// anew from `lines` and the button reads "Save" instead of "Save...".
void frmRecipients::Show(const std::vector<std::string>& lines, Chosen chosen, Saving saving) {
    // Its Save button says whether a dialog follows: another kind of save starts afresh.
    if (loaded() && saving != saving_) Unload();
    // Replaced even when the window is only brought forward, so Save runs the callback of the
    // latest call.
    chosen_ = std::move(chosen);
    saving_ = saving;
    if (!loaded()) {
        window_ = platform_.loadWindow(design());
        window_->move(
            platform::centredOverDocument(platform_.screenSize(), main_.scaleSize(), kSize));
        // Done only on loading, to pair with the one enabling in Form_Unload().
        document_.setEnabled(false);
        // Unload() leaves the earlier list in place, so without this the last session's recipients
        // would show up again.
        recipients_.clear();
        for (const std::string& line : lines) {
            // The try stands inside the loop so that a line that fails drops only itself: of three
            // lines with a bad second one, the first and third are listed.
            try {
                recipients_.push_back(age::parseRecipient(line));
            } catch (const age::KeyError&) {
                // A line that an older Kestrelle took: the user sees it is gone and adds anew.
            }
        }
        showList();
    }
    window_->show();
}

// From here loaded() is false, which is what waiting handlers test. The recipients and the
// callback are kept; the next Show() replaces them.
void frmRecipients::Unload() {
    Form_Unload();
    window_.reset();
}

void frmRecipients::Form_Unload() {
    document_.setEnabled(true);
}

// Row n of the list box is recipients_[n], which cmdRemove_Click() relies on, so every change to
// the vector has to be followed by this call. It uses window_ without a test and needs the window
// loaded.
void frmRecipients::showList() {
    std::vector<std::string> lines;
    for (const age::Recipient& recipient : recipients_) lines.push_back(recipient.text);
    window_->control(kRecipientList).setLines(lines);
}

void frmRecipients::showRefusal(const std::string& text, const std::string& reason) {
    platform_.msgBox(platform::withReason(text, reason), platform::MessageStyle::Exclamation,
                     kTitle);
}

// Each recipient is listed once, however often it is added. Throws KeyError, adding none, when
// they would put post-quantum and classical recipients in one list.
void frmRecipients::add(std::vector<age::Recipient> more) {
    // The check runs on a joined copy, so that a refusal leaves recipients_ and the list box as
    // they were.
    std::vector<age::Recipient> all = recipients_;
    all.insert(all.end(), more.begin(), more.end());
    if (age::mixesPostQuantumAndClassical(all))
        throw age::KeyError(std::string(age::kMixedRecipientsRefusal));
    // A set of what is listed, so that a recipients file of many thousand lines adds in linear
    // time.
    std::unordered_set<std::string> listed;
    for (const age::Recipient& known : recipients_) listed.insert(known.text);
    for (age::Recipient& recipient : more) {
        // insert() tells whether the text was new, and it copies the text before the recipient is
        // moved away. With A listed and B, A, B added, only the first B is appended, giving A, B.
        // The order of adding is kept.
        if (listed.insert(recipient.text).second) recipients_.push_back(std::move(recipient));
    }
    showList();
}

void frmRecipients::cmdAddLine_Click() {
    platform::TextBox& box = window_->control(kRecipientBox);
    try {
        // What is pasted often brings the line's end, or spaces, along: age takes them off.
        add({age::parseRecipient(box.text())});
    } catch (const age::KeyError& error) {
        showRefusal(kLineRefused, error.what());
        return;
    }
    // Reached only when add() did not throw, so a refused line stays in the box to be corrected. A
    // recipient already listed clears the box too, as add() takes a duplicate without complaint.
    box.setText({});
}

void frmRecipients::cmdAddFile_Click() {
    platform::CommonDialog dialog{
        .Flags = {platform::DialogFlag::FileMustExist, platform::DialogFlag::HideReadOnly},
        .Filter = kKeyFilesFilter,
        .DialogTitle = "Add a Recipients File",
        .CancelError = true,
    };
    // With CancelError set, a cancelled dialog arrives as a PlatformError, which ends the handler
    // without a message.
    try {
        platform_.showOpen(dialog);
    } catch (const platform::PlatformError&) {
        return;
    }
    // A lock closes this window while the dialog waits.
    if (!loaded()) return;
    try {
        // A file is added whole or not at all: an error in reading it, or a mix with the listed
        // recipients that add() refuses, leaves the list unchanged.
        add(secret_prompts::recipientsFileOf(platform_, dialog.FileName));
    } catch (const age::KeyError& error) {
        showRefusal(kFileRefused, error.what());
    }
}

void frmRecipients::cmdAddOwn_Click() {
    // Asked first because with no files named the loop below would find nothing and the click
    // would end without a word.
    if (secret_prompts::identityFiles(platform_.settings()).empty()) {
        showRefusal(kOwnRefused, kNoIdentityFile);
        return;
    }
    // Gathered apart from the list, so that when one identity file fails, nothing from the files
    // read before it has been added.
    std::vector<age::Recipient> own;
    try {
        // A plugin's identity does not tell its recipient: its program prints it, to paste.
        for (const age::Identity& identity : secret_prompts::ownIdentities(platform_))
            if (identity.kind() != age::KeyKind::Plugin) own.push_back(identity.recipient());
    } catch (const age::KeyError& error) {
        showRefusal(kOwnRefused, error.what());
        return;
    }
    // A lock closes this window while an identity file's passphrase is asked.
    if (!loaded()) return;
    // Separate from the first try because the window has to be checked between reading the
    // identities and adding them.
    try {
        add(std::move(own));
    } catch (const age::KeyError& error) {
        showRefusal(kOwnRefused, error.what());
    }
}

void frmRecipients::cmdRemove_Click() {
    const std::optional<std::size_t> selected = window_->control(kRecipientList).selected();
    // Nothing selected, as in an empty list, means nothing to remove; the range test keeps erase()
    // within the vector.
    if (!selected || *selected >= recipients_.size()) return;
    recipients_.erase(recipients_.begin() + static_cast<std::ptrdiff_t>(*selected));
    showList();
}

// The window goes first: the save dialog that follows belongs to the document.
void frmRecipients::cmdSave_Click() {
    if (recipients_.empty()) {
        showRefusal(kNoRecipient, {});
        return;
    }
    // Both are taken into locals before the window goes. The callback may call Show() again, which
    // clears recipients_ and sets a new chosen_; the list it was given by reference and the
    // function being run must not change under it.
    const std::vector<age::Recipient> recipients = recipients_;
    const Chosen chosen = std::move(chosen_);
    Unload();
    if (chosen) chosen(recipients);
}

// The callback is not run, so the document is not saved from here.
void frmRecipients::cmdCancel_Click() {
    Unload();
}

}  // namespace kestrelle::dialogs
