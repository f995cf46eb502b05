// SPDX-License-Identifier: MIT
// frmMain's open documents: each in a tab of its own, one shown at a time in the document
// window, whose control holds the shown one's text; the others wait with their text taken out.

#include <algorithm>

#include "editor/document_caption.h"
#include "editor/file_dialogs.h"
#include "editor/frmMain.h"
#include "files/same_file.h"

namespace kestrelle::editor {

namespace {

constexpr const char* kUnsavedText =
    "These documents have unsaved changes.  Save the ticked ones before Kestrelle ends?";

}  // namespace

void frmMain::activate(std::size_t place) {
    if (place == active_ || place >= documents_.size()) return;
    // Hidden, the document cannot change: what it has unsaved is copied now.
    if (doc().recoveryPause->running()) takeRecoveryCopy();
    Document& shown = *documents_[place];
    platform::RichTextBox& box = document_.RichTextBox1();
    doc().caret = box.caretPlace();
    doc().topLine = box.topLine();
    doc().content = box.swapContent(std::move(shown.content));
    active_ = place;
    // The caret came back with the content; the view comes back to where it was too.
    if (!doc().lockedText) box.setTopLine(doc().topLine);
    showActiveDocument();
}

void frmMain::showActiveDocument() {
    document_.RichTextBox1().setSecret(doc().encrypted);
    if (doc().lockedText) {
        document_.window().hide();
        lockedView_.Show(documentName(doc().path), window_->scaleSize());
        showLocked(true);
    } else {
        lockedView_.Hide();
        document_.window().show();
        showLocked(false);
    }
    setDocumentForm(doc().form);
    searchedTextChanged();
    showDiskNotice();
    document_.showUndoState();
    document_.showCaretPlace();
    showCaption();
}

void frmMain::showTabs() {
    std::vector<platform::DocumentTab> tabs;
    for (const std::unique_ptr<Document>& open : documents_) {
        tabs.push_back(
            {documentTabCaption(open->path, open->modified, open->encrypted), open->path});
    }
    window_->setDocumentTabs(tabs, active_);
}

void frmMain::addDocument() {
    documents_.push_back(newDocument());
    activate(documents_.size() - 1);
}

// A new document nobody has typed in yet: a file opened takes its place instead of a tab of
// its own, as in other tabbed editors.
bool frmMain::activeIsUntouched() const {
    return doc().path.empty() && !doc().modified && !doc().lockedText && document_.isBlank();
}

std::optional<std::size_t> frmMain::placeOfFile(const std::string& path) const {
    for (std::size_t place = 0; place < documents_.size(); ++place) {
        // Two names of one file (a link, another path to it) are one document.
        if (!documents_[place]->path.empty() &&
            files::namesSameFile(path, documents_[place]->path)) {
            return place;
        }
    }
    return std::nullopt;
}

void frmMain::openFile(const std::string& path) {
    asCommandOrAfterSave([this, path] { openInItsTab(path); });
}

void frmMain::openInItsTab(const std::string& path) {
    if (const std::optional<std::size_t> open = placeOfFile(path)) {
        activate(*open);
        rememberFile(doc().path);
        return;
    }
    const std::size_t before = active_;
    const bool ownTab = !activeIsUntouched();
    if (ownTab) addDocument();
    cdbOpenFile.FileName = path;
    bool opened = false;
    try {
        opened = readChosenFile();
    } catch (const platform::PlatformError& error) {
        openFailed(error);
    }
    if (!opened && ownTab) {
        closeActiveDocument();
        activate(std::min(before, documents_.size() - 1));
    }
}

void frmMain::closeActiveDocument() {
    Document& closing = doc();
    // What was copied of an encrypted document goes with it.
    if (closing.encrypted) document_.clipboard().clearSecret();
    discardRecoveryCopy();
    documents_.erase(documents_.begin() + static_cast<std::ptrdiff_t>(active_));
    if (documents_.empty()) documents_.push_back(newDocument());
    active_ = std::min(active_, documents_.size() - 1);
    // The closed document's text goes with the content the control gives back.
    document_.RichTextBox1().swapContent(std::move(doc().content));
    followEncryptedDocuments();
    showActiveDocument();
}

void frmMain::closeDocument(std::size_t place) {
    activate(place);
    if (!unsavedWorkSettled()) return;
    closeActiveDocument();
}

void frmMain::mnuFileClose_Click() {
    closeDocument(active_);
}

void frmMain::mnuViewNextDocument_Click() {
    activate((active_ + 1) % documents_.size());
}

void frmMain::mnuViewPreviousDocument_Click() {
    activate((active_ + documents_.size() - 1) % documents_.size());
}

// With one document unsaved, its own save offer; with more, one list of them all, whose ticked
// ones are saved in turn. Cancel, a cancelled save dialog or a failed save keeps them all.
bool frmMain::allWorkSettled() {
    // With session/keepUnsaved nothing is asked, unless a copy cannot be written.
    if (keepsUnsaved() && unsavedLeftToCopies()) {
        unsavedKept_ = true;
        return true;
    }
    std::vector<std::size_t> unsaved;
    platform::UnsavedQuestion question{.text = kUnsavedText, .title = kSaveTitle};
    for (std::size_t place = 0; place < documents_.size(); ++place) {
        const Document& open = *documents_[place];
        if (!open.modified) continue;
        unsaved.push_back(place);
        question.documents.push_back(documentTabCaption(open.path, false, open.encrypted));
    }
    if (unsaved.empty()) return true;
    if (unsaved.size() == 1) {
        activate(unsaved.front());
        return unsavedWorkSettled();
    }
    const platform::UnsavedAnswer answer = platform_.askWhichToSave(question);
    if (answer.choice != platform::UnsavedChoice::Save) {
        return answer.choice == platform::UnsavedChoice::DontSave;
    }
    for (std::size_t listed = 0; listed < unsaved.size(); ++listed) {
        if (listed >= answer.ticked.size() || !answer.ticked[listed]) continue;
        activate(unsaved[listed]);
        if (!saveOffered()) return false;
    }
    return true;
}

void frmMain::followEncryptedDocuments() {
    const auto any = [this](auto test) {
        return std::any_of(documents_.begin(), documents_.end(),
                           [&test](const std::unique_ptr<Document>& open) { return test(*open); });
    };
    if (any([](const Document& open) { return open.encrypted; })) {
        if (!coreDumpsOff_) coreDumpsOff_.emplace();
    } else {
        coreDumpsOff_.reset();
    }
    // One watch for as long as encrypted documents follow each other: each would open its bus
    // connections and take logind's delay anew.
    const bool lockable = any([](const Document& open) { return open.encrypted && open.key; });
    if (lockable && !lockTriggers_.watching()) lockTriggers_.start();
    if (!lockable) lockTriggers_.stop();
}

}  // namespace kestrelle::editor
