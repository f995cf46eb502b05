// SPDX-License-Identifier: MIT
#include "editor/recovery.h"

#include <filesystem>
#include <utility>

#include "files/bytes.h"
#include "files/private_folder.h"
#include "files/whole_file.h"

namespace kestrelle::editor {

namespace {

constexpr std::filesystem::perms kCopyPermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

}  // namespace

// What the status bar names: the system's own reason, after what the file work was doing.
std::string reasonOf(const std::exception& error) {
    const std::string what = error.what();
    const std::size_t last = what.rfind(": ");
    return last == std::string::npos ? what : what.substr(last + 2);
}

RecoveryCopies::RecoveryCopies(RecoveryFolder& folder, std::function<void()> keptChanged)
    : folder_(folder), keptChanged_(std::move(keptChanged)), notePath_(folder.newCopyPath()) {}

RecoveryCopies::~RecoveryCopies() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void RecoveryCopies::write(std::function<services::SecretText()> text, CopyNote note,
                           std::optional<age::OpenedKey> key) {
    if (kept_ || (note.encrypted && !key)) return;
    written_ = true;
    queue(Work{.makeText = std::move(text),
               .note = std::move(note),
               .key = std::move(key),
               .notePath = notePath_});
}

// With nothing unsaved, nothing fails to be kept.
void RecoveryCopies::discard() {
    if (kept_) return;
    {
        std::lock_guard lock(mutex_);
        failure_.reset();
    }
    if (!written_) return;
    written_ = false;
    queue(Work{.remove = true, .notePath = notePath_});
}

void RecoveryCopies::keepForNextStart() {
    settle();
    kept_ = true;
}

std::optional<std::string> RecoveryCopies::failure() {
    std::lock_guard lock(mutex_);
    return failure_;
}

std::optional<std::string> RecoveryCopies::keptName() {
    std::lock_guard lock(mutex_);
    if (!written_ || failure_) return std::nullopt;
    return std::filesystem::path(notePath_).filename().string();
}

void RecoveryCopies::queue(Work work) {
    {
        std::lock_guard lock(mutex_);
        if (pending_) forget(*pending_);
        pending_ = std::move(work);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void RecoveryCopies::settle() {
    std::unique_lock lock(mutex_);
    // Both tests are needed: the slot is emptied before the work is carried out, and `busy_`
    // covers that gap.
    changed_.wait(lock, [this] { return !pending_ && !busy_; });
}

void RecoveryCopies::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || ending_; });
        if (!pending_) return;
        Work work = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        std::optional<std::string> failure = perform(work);
        forget(work);
        lock.lock();
        busy_ = false;
        const bool news = failure != failure_;
        failure_ = std::move(failure);
        if (news && keptChanged_) {
            lock.unlock();
            keptChanged_();
            lock.lock();
        }
        changed_.notify_all();
    }
}

// The text goes, wiped, once its copy is written or given up.
void RecoveryCopies::forget(Work& work) {
    work.makeText = nullptr;
    services::SecretText().swap(work.text);
}

// Gives why the copy could not be written; a removal that fails is no loss of text.
std::optional<std::string> RecoveryCopies::perform(Work& work) {
    if (work.remove) {
        try {
            folder_.remove(work.notePath);
        } catch (const files::FileError&) {
            // Left behind: offered at a later start, where it can still be discarded.
        }
        return std::nullopt;
    }
    try {
        work.text = work.makeText();
        work.makeText = nullptr;
        folder_.own();
        files::Files& files = folder_.files();
        const std::string note = noteLine(work.note);
        const std::string agePath = encryptedTextPath(work.notePath);
        if (work.key) {
            // The text first: a note without its age file would be a copy that cannot open.
            const age::Result result = age::writeAgeFileWithKey(
                files::bytesOf(work.text), *work.key, agePath, kCopyPermissions, files);
            if (result.outcome != age::Outcome::Completed) return result.reason;
            files::writeWholeFile(files, work.notePath, note, kCopyPermissions);
        } else {
            files::writeWholeFile(files, work.notePath, std::string(note).append(work.text),
                                  kCopyPermissions);
            files::removeFile(agePath);
        }
    } catch (const std::exception& error) {
        // The copy on disk stays as it was; the next one may do better.
        return reasonOf(error);
    }
    return std::nullopt;
}

void RecoveryCopies::adopt(const FoundCopy& copy) {
    discard();
    settle();
    notePath_ = copy.notePath;
    written_ = true;
}

}  // namespace kestrelle::editor
