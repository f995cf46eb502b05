// SPDX-License-Identifier: MIT
// frmMain's session: the documents open at exit come back at the next start.

#include <algorithm>
#include <filesystem>

#include "age/age_files.h"
#include "editor/document_caption.h"
#include "editor/frmMain.h"
#include "editor/session.h"
#include "files/bytes.h"
#include "files/file_identity.h"
#include "files/private_folder.h"
#include "files/whole_file.h"

namespace kestrelle::editor {

namespace {

constexpr const char* kRestoreKey = "session/restore";
// On, Exit asks nothing: the unsaved documents come back at the next start from their copies.
constexpr const char* kKeepUnsavedKey = "session/keepUnsaved";
constexpr const char* kSessionFile = "session";
// A session is a few lines a document: anything longer is no session of ours.
constexpr std::size_t kLongestSession = std::size_t{1} << 20;
constexpr const char* kGoneText = " is no longer there";

}  // namespace

void frmMain::keepSession(bool withUnsaved) {
    const std::string path = platform_.stateFolder() + "/" + kSessionFile;
    try {
        if (!recentFiles_.kept()) {
            files::removeFile(path);
            return;
        }
        Session session;
        for (std::size_t place = 0; place < documents_.size(); ++place) {
            Document& open = *documents_[place];
            std::string copy;
            if (withUnsaved && open.modified) copy = open.recovery.keptName().value_or("");
            // Without its unsaved text, a document with a file comes back as the file is.
            if (open.path.empty() && copy.empty()) continue;
            if (place == active_) session.active = session.documents.size();
            const bool shown = place == active_ && !open.lockedText;
            const platform::RichTextBox& box = document_.RichTextBox1();
            session.documents.push_back({.path = copy.empty() ? open.path : std::string(),
                                         .copy = copy,
                                         .caret = open.lockedText ? open.lockedCaret
                                                  : shown         ? box.caretPlace()
                                                                  : open.caret,
                                         .topLine = shown ? box.topLine() : open.topLine,
                                         .encrypted = open.encrypted});
        }
        files::makePrivateFolder(platform_.stateFolder());
        files::writeWholeFile(
            files_, path, sessionText(session),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    } catch (const files::FileError&) {
        // The program ends all the same: only the next start's convenience is lost.
    }
}

bool frmMain::keepsUnsaved() const {
    return platform_.settings().text(kKeepUnsavedKey, "false") == "true";
}

// Every unsaved document's copy is brought up to date and waited for; false, and nothing is left
// to the copies, when one could not be written.
bool frmMain::unsavedLeftToCopies() {
    if (!doc().lockedText) takeRecoveryCopy();
    for (const std::unique_ptr<Document>& open : documents_) {
        open->recovery.settle();
        if (open->modified && !open->recovery.keptName()) return false;
    }
    return true;
}

void frmMain::restoreSession() {
    if (platform_.settings().text(kRestoreKey, "true") == "false" || !recentFiles_.kept()) return;
    std::optional<Session> session;
    try {
        const std::string path = platform_.stateFolder() + "/" + kSessionFile;
        if (std::filesystem::file_size(path) > kLongestSession) return;
        session = readSession(files::readWholeFile(files_, path));
    } catch (const std::exception&) {
        return;  // none kept, or none readable: a start as any other
    }
    if (!session) return;
    std::string gone;
    std::optional<std::size_t> active;
    for (std::size_t place = 0; place < session->documents.size(); ++place) {
        const SessionDocument& kept = session->documents[place];
        bool opened = false;
        if (!kept.copy.empty()) {
            opened = restoreUnsaved(kept);
        } else if (!files::identityOf(kept.path)) {
            gone += (gone.empty() ? "" : ", ") + documentName(kept.path);
        } else if (kept.encrypted && openLocked(kept.path, kept.caret, kept.topLine)) {
            opened = true;
        } else {
            openInItsTab(kept.path);
            opened = placeOfFile(kept.path).has_value();
            if (opened) {
                document_.RichTextBox1().setCaretPlace(kept.caret);
                document_.RichTextBox1().setTopLine(kept.topLine);
            }
        }
        if (opened && place == session->active) active = active_;
    }
    if (active) activate(*active);
    if (!gone.empty()) window_->setStatusText(gone + kGoneText);
}

// The copies of the runs that have ended are claimed once: the session takes back its own, and
// the recovery offer lists the rest.
std::vector<FoundCopy>& frmMain::endedCopies() {
    if (!endedCopies_) endedCopies_ = recoveryFolder_.claimEnded();
    return *endedCopies_;
}

// An unsaved document the session kept comes back from its copy as it was, an encrypted one
// locked; a copy gone or damaged is left to the recovery offer.
bool frmMain::restoreUnsaved(const SessionDocument& kept) {
    std::vector<FoundCopy>* copies = nullptr;
    try {
        copies = &endedCopies();
    } catch (const files::FileError&) {
        return false;  // the offer says why
    }
    const auto found = std::find_if(copies->begin(), copies->end(), [&](const FoundCopy& copy) {
        return copy.endedName == kept.copy && copy.note;
    });
    if (found == copies->end()) return false;
    const FoundCopy copy = *found;
    if (copy.note->encrypted) {
        std::string bytes;
        try {
            bytes = recoveryFolder_.readText(copy);
        } catch (const files::FileError&) {
            return false;
        }
        if (!activeIsUntouched()) addDocument();
        doc().path = copy.note->path;
        setDocumentForm(copy.note->form);
        doc().lockedText = std::move(bytes);
        doc().lockedCaret = kept.caret;
        doc().topLine = kept.topLine;
        setDocumentEncrypted(true);
        setModified(true);
        doc().recovery.adopt(copy);
        showActiveDocument();
    } else {
        if (!recover(copy)) return false;
        document_.RichTextBox1().setCaretPlace(kept.caret);
        document_.RichTextBox1().setTopLine(kept.topLine);
    }
    copies->erase(std::find_if(copies->begin(), copies->end(), [&](const FoundCopy& left) {
        return left.notePath == copy.notePath;
    }));
    return true;
}

bool frmMain::openLocked(const std::string& path, const platform::CaretPlace& caret, long topLine) {
    std::string bytes;
    try {
        bytes = files::readWholeFile(files_, path);
    } catch (const files::FileError&) {
        return false;
    }
    if (!age::looksLikeAgeFile(files::bytesOf(bytes))) return false;
    if (!activeIsUntouched()) addDocument();
    doc().path = path;
    doc().identity = files::identityOf(path);
    watchFileOf(doc());
    doc().lockedText = std::move(bytes);
    doc().lockedFile = true;
    doc().lockedCaret = caret;
    doc().topLine = topLine;
    setDocumentEncrypted(true);
    rememberFile(path);
    showActiveDocument();
    return true;
}

}  // namespace kestrelle::editor
