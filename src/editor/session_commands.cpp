// SPDX-License-Identifier: MIT
// frmMain's session: the documents open at exit come back at the next start.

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
constexpr const char* kSessionFile = "session";
// A session is a few lines a document: anything longer is no session of ours.
constexpr std::size_t kLongestSession = std::size_t{1} << 20;
constexpr const char* kGoneText = " is no longer there";

}  // namespace

void frmMain::keepSession() {
    const std::string path = platform_.stateFolder() + "/" + kSessionFile;
    try {
        if (!recentFiles_.kept()) {
            files::removeFile(path);
            return;
        }
        Session session;
        for (std::size_t place = 0; place < documents_.size(); ++place) {
            const Document& open = *documents_[place];
            if (open.path.empty()) continue;
            if (place == active_) session.active = session.documents.size();
            session.documents.push_back({.path = open.path,
                                         .caret = open.lockedText ? open.lockedCaret
                                                  : place == active_
                                                      ? document_.RichTextBox1().caretPlace()
                                                      : open.caret,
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
        if (!files::identityOf(kept.path)) {
            gone += (gone.empty() ? "" : ", ") + documentName(kept.path);
            continue;
        }
        if (!kept.encrypted || !openLocked(kept.path, kept.caret)) {
            openInItsTab(kept.path);
            if (placeOfFile(kept.path)) document_.RichTextBox1().setCaretPlace(kept.caret);
        }
        if (place == session->active) active = placeOfFile(kept.path);
    }
    if (active) activate(*active);
    if (!gone.empty()) window_->setStatusText(gone + kGoneText);
}

bool frmMain::openLocked(const std::string& path, const platform::CaretPlace& caret) {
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
    setDocumentEncrypted(true);
    rememberFile(path);
    showActiveDocument();
    return true;
}

}  // namespace kestrelle::editor
