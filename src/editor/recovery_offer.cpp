// SPDX-License-Identifier: MIT
#include "editor/recovery_offer.h"

#include <filesystem>
#include <string>
#include <utility>

#include "platform/message_box.h"

namespace kestrelle::editor {

namespace {

using platform::ControlKind;

constexpr platform::TwipSize kSize{6600, 3600};
// design() names the list with this and window_->control() finds it by the same constant, so the
// two cannot drift apart.
constexpr platform::ControlName<platform::ListBox> kCopyList{"lstCopies"};
// Its own title, not the main window's: a window manager tells the two apart by it.
constexpr const char* kTitle = "Unsaved Text";
constexpr const char* kDeleteQuestion = "Delete the unsaved text for good?";
constexpr const char* kNoneSelected = "Choose a document in the list first.";
constexpr const char* kUnrecoverable = "This unsaved text cannot be recovered.";

// A line of the list: the document's name and where its file is, or why it cannot come back.
std::string lineOf(const FoundCopy& copy) {
    // Without a note the document's path is unknown, so the copy's own file name stands in for it.
    if (!copy.note) {
        return std::filesystem::path(copy.notePath).filename().string() +
               " (cannot be recovered: " + copy.unrecoverable + ")";
    }
    if (copy.note->path.empty()) return "A new document";
    const std::filesystem::path path(copy.note->path);
    // For "/home/ann/notes.txt" the line reads "notes.txt (in /home/ann)".
    return path.filename().string() + " (in " + path.parent_path().string() + ")";
}

}  // namespace

// The folder cannot be copied and is used by reference, so it must outlive this form. `recover`
// returns true once the copy has become a document; only then does its line leave the list.
frmRecovery::frmRecovery(platform::Platform& platform, platform::MainWindow& main,
                         platform::Window& document, RecoveryFolder& folder,
                         std::function<bool(const FoundCopy&)> recover)
    : platform_(platform),
      main_(main),
      document_(document),
      folder_(folder),
      recover_(std::move(recover)) {}

frmRecovery::~frmRecovery() = default;

// The handlers capture this form, so it must stay alive and in place while the window can call
// them. Closing the window does the same as Later, so it deletes nothing.
platform::FormSpec frmRecovery::design() {
    return {
        .name = "frmRecovery",
        .caption = kTitle,
        .size = kSize,
        .border = platform::BorderStyle::FixedSingle,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls =
            {
                {.kind = ControlKind::Label,
                 .name = "lblCopies",
                 .place = {120, 120, 6315, 480},
                 .text = "Kestrelle ended without saving these documents.  Their unsaved text "
                         "was kept:"},
                {.kind = ControlKind::ListBox,
                 .name = kCopyList.name,
                 .place = {120, 660, 4800, 2340},
                 .accessibleName = "Unsaved documents"},
                {.kind = ControlKind::Button,
                 .name = "cmdRecover",
                 .place = {5100, 660, 1335, 345},
                 .text = "&Recover",
                 .click = [this] { cmdRecover_Click(); },
                 .accessibleDescription = "Opens the selected document's unsaved text"},
                {.kind = ControlKind::Button,
                 .name = "cmdDiscard",
                 .place = {5100, 1080, 1335, 345},
                 .text = "&Discard",
                 .click = [this] { cmdDiscard_Click(); },
                 .accessibleDescription = "Deletes the selected document's unsaved text"},
                {.kind = ControlKind::Button,
                 .name = "cmdLater",
                 .place = {5100, 2655, 1335, 345},
                 .text = "&Later",
                 .click = [this] { cmdLater_Click(); },
                 .cancel = true,
                 .accessibleDescription = "Keeps the unsaved text for the next start"},
            },
        .closeRequested = [this] { cmdLater_Click(); },
    };
}

void frmRecovery::Show(std::vector<FoundCopy> copies) {
    // Tested before copies_ is replaced: an empty offer opens no window and leaves a list already
    // shown as it was.
    if (copies.empty()) return;
    copies_ = std::move(copies);
    if (!loaded()) {
        window_ = platform_.loadWindow(design());
        window_->move(
            platform::centredOverDocument(platform_.screenSize(), main_.scaleSize(), kSize));
        // The document window stays disabled while the offer is open; Unload() enables it again,
        // so each way of closing must go through there.
        document_.setEnabled(false);
    }
    // Runs after the window is loaded, since it fills a control of that window. When the window
    // was already open, this alone brings in the new copies.
    showCopies();
    window_->show();
}

void frmRecovery::Unload() {
    if (!loaded()) return;
    document_.setEnabled(true);
    window_.reset();
}

// Lines are made in the order of copies_, so a place in the list is also an index into copies_.
// The handlers rely on that, and whatever changes copies_ must refill the list.
void frmRecovery::showCopies() {
    std::vector<std::string> lines;
    for (const FoundCopy& copy : copies_) lines.push_back(lineOf(copy));
    platform::ListBox& list = window_->control(kCopyList);
    list.setLines(lines);
    // There is a first line to select: Show() turns an empty list away and forget() unloads the
    // window instead of showing one.
    list.setSelected(0);
}

// Tells the user when nothing is selected, so the handlers simply return on none.
std::optional<std::size_t> frmRecovery::selected() {
    const std::optional<std::size_t> place = window_->control(kCopyList).selected();
    if (!place) platform_.msgBox(kNoneSelected, platform::MessageStyle::Exclamation, kTitle);
    return place;
}

// The copy leaves the list; with none left, the window closes.
void frmRecovery::forget(std::size_t place) {
    // Later copies move down one place: with three copies, erasing place 1 puts the former place 2
    // there. The list is therefore refilled, and references into copies_ must not be used
    // afterwards.
    copies_.erase(copies_.begin() + static_cast<std::ptrdiff_t>(place));
    if (copies_.empty()) {
        Unload();
    } else {
        showCopies();
    }
}

void frmRecovery::cmdRecover_Click() {
    const std::optional<std::size_t> place = selected();
    if (!place) return;
    const FoundCopy& copy = copies_.at(*place);
    // Such a copy stays in the list, where Discard can still delete it.
    if (!copy.note) {
        platform_.msgBox(platform::withReason(kUnrecoverable, copy.unrecoverable),
                         platform::MessageStyle::Exclamation, kTitle);
        return;
    }
    // On false, as when the passphrase is not given or the showing is cancelled, the line stays
    // and can be tried again. On true only the line goes, not the file: frmMain::recover has
    // adopted the copy as the document's own.
    if (recover_(copy)) forget(*place);
}

void frmRecovery::cmdDiscard_Click() {
    const std::optional<std::size_t> place = selected();
    if (!place) return;
    if (platform_.msgBox(kDeleteQuestion, platform::MessageStyle::QuestionYesNo, kTitle) !=
        platform::Answer::Yes) {
        return;
    }
    try {
        // Needs only the path, so a copy without a readable note can be deleted too.
        folder_.remove(copies_.at(*place).notePath);
    } catch (const files::FileError& error) {
        platform_.msgBox(platform::withReason("The unsaved text cannot be deleted.", error.what()),
                         platform::MessageStyle::Exclamation, kTitle);
        return;
    }
    // Reached only after the removal succeeded; after a failure the line stays, so the user can
    // try again.
    forget(*place);
}

// Touches nothing on disk. The copies already bear this run's name from claimEnded(), and the
// folder's destructor leaves the run's lock file while any of them remain, so a later start can
// claim them.
void frmRecovery::cmdLater_Click() {
    Unload();
}

}  // namespace kestrelle::editor
