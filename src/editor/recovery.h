// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "age/age_files.h"
#include "files/files.h"
#include "text/text_form.h"

namespace kestrelle::editor {

// What a recovery copy keeps besides the text: enough to give the document back as it was.
struct CopyNote {
    std::string path;  // the file the document came from or was saved to; empty for a new one
    text::TextForm form;
    bool encrypted = false;

    bool operator==(const CopyNote&) const = default;
};

// A copy is a file "<name>.recovery" in the recovery folder whose first line is its note:
//
//   kestrelle-recovery 1 <plain|age> <encoding> <bom|nobom> <crlf|lf|cr> <kept|nokept> <path>
//
// fields parted by one space, the path last (empty for a new document; "%" and a line feed in it
// as "%25" and "%0A"), ended by a line feed. The text follows as the control gives it: UTF-8,
// paragraphs parted by "\n". An encrypted document's copy ("age") has the note alone, and its
// text is "<name>.recovery.age", an age file under the document's passphrase.
std::string noteLine(const CopyNote& note);
// None when the line is no note of this program's.
std::optional<CopyNote> readNoteLine(std::string_view line);

inline constexpr std::string_view kCopyEnding = ".recovery";
inline constexpr std::string_view kEncryptedTextEnding = ".age";

// A copy left by an earlier run.
struct FoundCopy {
    std::string notePath;
    CopyNote note;
};

// This run's recovery copy, written and removed on a thread of its own so that typing never
// waits for the disk. Each write replaces the copy whole or not at all; work queued and not yet
// begun gives way to what is queued after it, so the copy on disk is always the latest asked
// for. A copy that cannot be written is left as it was: there is nobody to tell while typing.
class RecoveryCopies {
public:
    // `folder` is made, private to the user, when the first copy is written.
    RecoveryCopies(files::Files& files, std::string folder);
    // Finishes what is queued: a removal asked for as the program ends still happens.
    ~RecoveryCopies();
    RecoveryCopies(const RecoveryCopies&) = delete;
    RecoveryCopies& operator=(const RecoveryCopies&) = delete;

    // Replaces this run's copy with the text. An encrypted document's text is written only as an
    // age file under `key`: without one, nothing is written.
    void write(std::string text, CopyNote note, std::optional<age::OpenedKey> key);
    // Removes this run's copy, when there is one.
    void discard();
    // Waits until the disk has everything asked for so far.
    void settle();

    // The copies in the folder that are not this run's, in the order of their names.
    std::vector<FoundCopy> found();
    // A found copy's text (plain copy) or its age file's bytes (encrypted one). Throws
    // files::FileError.
    std::string readText(const FoundCopy& copy);
    // Removes a found copy at once.
    void remove(const FoundCopy& copy);
    // A found copy becomes this run's: later copies replace it, discard() removes it.
    void adopt(const FoundCopy& copy);

private:
    struct Work {
        bool remove = false;
        std::string text;
        CopyNote note;
        std::optional<age::OpenedKey> key;
        std::string notePath;
    };

    void queue(Work work);
    void run();
    void perform(Work& work);
    static void forget(Work& work);
    void removeCopyAt(const std::string& notePath);

    files::Files& files_;
    const std::string folder_;
    std::string notePath_;  // of this run's copy
    bool written_ = false;  // whether this run's copy may be on disk

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Work> pending_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;  // made with the first work
};

}  // namespace kestrelle::editor
