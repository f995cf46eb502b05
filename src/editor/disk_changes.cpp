// SPDX-License-Identifier: MIT
// frmMain's watch over the documents' files: what another program does to one is told in a
// notice over the document, which offers to read the file again.

#include <algorithm>

#include "editor/document_caption.h"
#include "editor/frmMain.h"
#include "files/file_identity.h"
#include "platform/message_box.h"

namespace kestrelle::editor {

namespace {

constexpr const char* kChangedText = " was changed by another program.";
constexpr const char* kGoneText = " was deleted or moved; Save writes it again.";
constexpr const char* kReloadTitle = "Reload";
constexpr const char* kReloadQuestion = "? The changes you have not saved are lost.";

}  // namespace

void frmMain::watchFileOf(Document& document) {
    document.changedOnDisk = false;
    document.toldOnDisk.reset();
    document.watch.reset();
    if (document.path.empty()) return;
    document.watch = platform_.watchFile(document.path, [this, watched = &document] {
        asCommandOrAfterSave([this, watched] {
            // Closed while a Save was written: its file is no concern any more.
            if (std::any_of(documents_.begin(), documents_.end(),
                            [watched](const auto& open) { return open.get() == watched; }))
                fileChangedOnDisk(*watched);
        });
    });
}

void frmMain::fileChangedOnDisk(Document& document) {
    const std::optional<files::FileIdentity> now = files::identityOf(document.path);
    // Our own save, a change beside the file in its folder, or a state told already.
    if (now == document.identity || (document.toldOnDisk && *document.toldOnDisk == now)) return;
    document.toldOnDisk = now;
    document.changedOnDisk = true;
    if (&document == &doc()) showDiskNotice();
}

void frmMain::showDiskNotice() {
    if (!doc().changedOnDisk) {
        window_->hideNotice();
        return;
    }
    const std::string name = documentName(doc().path);
    if (!files::identityOf(doc().path)) {
        window_->showNotice({.text = name + kGoneText,
                             .buttons = {"OK"},
                             .chosen = [this](std::size_t) { doc().changedOnDisk = false; }});
        return;
    }
    enum Button : std::size_t { kReload, kKeepMine };
    window_->showNotice({.text = name + kChangedText,
                         .buttons = {"Reload", "Keep mine"},
                         .chosen = [this](std::size_t button) {
                             asCommand([&] {
                                 doc().changedOnDisk = false;
                                 if (button == kReload) reloadFromDisk();
                             });
                         }});
}

// The file read again into its document, as Open reads it; unsaved changes go only once the
// user says so.
void frmMain::reloadFromDisk() {
    if (doc().modified &&
        platform_.msgBox(kReloadTitle + (" " + documentName(doc().path)) + kReloadQuestion,
                         platform::MessageStyle::QuestionYesNoDefaultNo,
                         kReloadTitle) != platform::Answer::Yes) {
        return;
    }
    cdbOpenFile.FileName = doc().path;
    readChosenFile();
}

}  // namespace kestrelle::editor
