// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "editor/recovery_note.h"
#include "files/files.h"
#include "files/owner_lock.h"

namespace kestrelle::editor {

// A copy that a run which has ended left, claimed by this run.
struct FoundCopy {
    std::string notePath;
    // Its note's name under the run that left it, by which that run's session names it.
    std::string endedName;
    // What it was a copy of; none when it cannot be recovered, and then `unrecoverable` says
    // why (damaged, too large, refused).
    std::optional<CopyNote> note;
    std::string unrecoverable;
};

// The recovery folder as one running program holds it. The copies of all its documents are
// named after the run and are its own for as long as it holds its owner lock there; a start
// offers only the copies whose owner has ended, never one of a run still going.
class RecoveryFolder {
public:
    RecoveryFolder(files::Files& files, std::string path);
    // The lock file goes when no copy of the run is left; otherwise it stays, free, the mark
    // that the copies' owner has ended.
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    files::Files& files() { return files_; }
    // A new copy's name, under this run's: each call gives another.
    std::string newCopyPath();
    // Makes the folder, private to the user, and takes this run's lock in it, the first time;
    // called before each copy is written, from any thread. Throws files::FileError with why
    // copies cannot be kept there (a folder another user owns, or others may write, included).
    void own();

    // The copies of the runs that have ended, made this run's (renamed under its name, so that
    // no other start offers them too), in the order of their names; the copies of runs still
    // going are left alone. Only a note is read, and only its beginning. None when there is no
    // folder; throws files::FileError when the folder is refused.
    std::vector<FoundCopy> claimEnded();
    // A claimed copy's text (a plain copy) or its age file's bytes (an encrypted one). Throws
    // files::FileError.
    std::string readText(const FoundCopy& copy);
    // Removes a copy at once, its age file with it.
    void remove(const std::string& notePath);

private:
    // Each claimed copy's path and its name before.
    std::vector<FoundCopy> claimCopiesOf(const std::string& owner,
                                         const std::vector<std::string>& notes);
    void describe(FoundCopy& copy);

    files::Files& files_;
    const std::string path_;
    const std::string run_;
    std::mutex mutex_;
    int copiesNamed_ = 0;
    std::optional<files::OwnerLock> lock_;
};

// Where an encrypted copy keeps its text.
std::string encryptedTextPath(const std::string& notePath);

}  // namespace kestrelle::editor
