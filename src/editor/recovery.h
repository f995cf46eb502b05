// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "age/age_files.h"
#include "editor/recovery_folder.h"
#include "editor/recovery_note.h"
#include "services/secret_text.h"

namespace kestrelle::editor {

// What the status bar says of a failure to keep a copy: the reason, after what the file work
// was doing.
std::string reasonOf(const std::exception& error);

// One document's recovery copy, in the program's recovery folder under a name of its own,
// written and removed on a thread of its own so that typing never waits for the disk. Each
// write replaces the copy whole or not at all; work queued and not yet begun gives way to what
// is queued after it, so the copy on disk is always the latest asked for. A copy that cannot be
// written is left as it was, and failure() says why.
class RecoveryCopies {
public:
    // `keptChanged` is called on the copies' thread whenever failure() changes.
    explicit RecoveryCopies(RecoveryFolder& folder, std::function<void()> keptChanged = {});
    // Finishes what is queued: a removal asked for as the program ends still happens.
    ~RecoveryCopies();
    RecoveryCopies(const RecoveryCopies&) = delete;
    RecoveryCopies& operator=(const RecoveryCopies&) = delete;

    // Replaces the document's copy with the text, which `text` makes on the copies' thread. An
    // encrypted document's text is written only as an age file under `key`: without one, nothing
    // is written.
    void write(std::function<services::SecretText()> text, CopyNote note,
               std::optional<age::OpenedKey> key);
    // Removes the document's copy, when there is one.
    void discard();
    // Waits until the disk has everything asked for so far.
    void settle();
    // The program ends and leaves the copy on disk for the next start: from now on nothing
    // replaces or removes it, whatever the commands still running ask.
    void keepForNextStart();
    // Why the last copy could not be written; none while the copies are kept (or none is due).
    std::optional<std::string> failure();
    // The name in the recovery folder of the copy on disk, by which the session names it; none
    // when no copy was written or the last one failed. Meant after settle().
    std::optional<std::string> keptName();

    // A copy claimed from an ended run becomes this document's: later copies replace it, and
    // discard() removes it.
    void adopt(const FoundCopy& copy);

private:
    struct Work {
        bool remove = false;
        std::function<services::SecretText()> makeText;
        services::SecretText text;
        CopyNote note;
        std::optional<age::OpenedKey> key;
        std::string notePath;
    };

    void queue(Work work);
    void run();
    std::optional<std::string> perform(Work& work);
    static void forget(Work& work);

    RecoveryFolder& folder_;
    const std::function<void()> keptChanged_;
    std::string notePath_;  // of this document's copy
    bool written_ = false;  // whether this document's copy may be on disk
    bool kept_ = false;     // for the next start, as it is

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Work> pending_;
    std::optional<std::string> failure_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;  // made with the first work
};

}  // namespace kestrelle::editor
