// SPDX-License-Identifier: MIT
#include "editor/recovery_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "files/private_folder.h"
#include "files/whole_file.h"

namespace kestrelle::editor {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLockEnding = ".lock";
constexpr char kNumberMark = '-';

// Another run's copies are not taken for this one's: the run's name is drawn at random.
std::string freshRunName() {
    std::random_device random;
    std::uniform_int_distribution<std::uint64_t> draw;
    constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "run";
    for (std::uint64_t value = draw(random), i = 0; i < 16; ++i, value >>= 4) {
        name += kDigits[value & 0xF];
    }
    return name;
}

// The run a copy's name says owns it: the name up to its number. A name without one is a copy
// of an earlier version's, which had no owners.
std::string ownerOf(const std::string& notePath) {
    const std::string name = fs::path(notePath).filename().string();
    const std::size_t mark = name.rfind(kNumberMark);
    return mark == std::string::npos ? name : name.substr(0, mark);
}

// The memory of the machine: a text larger than that cannot be shown, and reading it would
// only end the program.
std::uint64_t memoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return UINT64_MAX;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::string sizeText(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    constexpr std::uint64_t kGiB = 1024 * kMiB;
    return bytes >= kGiB ? std::to_string(bytes / kGiB) + " GiB"
                         : std::to_string(bytes / kMiB) + " MiB";
}

bool renamed(const std::string& from, const std::string& to, bool& failed) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != ENOENT) failed = true;
    return false;
}

}  // namespace

std::string encryptedTextPath(const std::string& notePath) {
    return notePath + std::string(kEncryptedTextEnding);
}

RecoveryFolder::RecoveryFolder(files::Files& files, std::string path)
    : files_(files), path_(std::move(path)), run_(freshRunName()) {}

RecoveryFolder::~RecoveryFolder() {
    if (!lock_) return;
    for (const std::string& copy : files::filesEndingIn(path_, kCopyEnding)) {
        if (ownerOf(copy) == run_) return;
    }
    lock_->remove();
}

std::string RecoveryFolder::newCopyPath() {
    std::lock_guard hold(mutex_);
    return path_ + "/" + run_ + kNumberMark + std::to_string(++copiesNamed_) +
           std::string(kCopyEnding);
}

void RecoveryFolder::own() {
    std::lock_guard hold(mutex_);
    files::makePrivateFolder(path_);
    if (!lock_)
        lock_.emplace(files::OwnerLock::make(path_ + "/" + run_ + std::string(kLockEnding)));
}

std::vector<FoundCopy> RecoveryFolder::claimEnded() {
    std::error_code unknown;
    if (!fs::exists(path_, unknown)) return {};
    own();
    std::map<std::string, std::vector<std::string>> notesByOwner;
    for (const std::string& note : files::filesEndingIn(path_, kCopyEnding)) {
        const std::string owner = ownerOf(note);
        if (owner != run_) notesByOwner[owner].push_back(note);
    }
    // An ended run that left no copy leaves its lock file to be cleared all the same.
    for (const std::string& lock : files::filesEndingIn(path_, kLockEnding)) {
        const std::string owner = fs::path(lock).stem().string();
        if (owner != run_) notesByOwner.try_emplace(owner);
    }
    std::vector<FoundCopy> found;
    for (const auto& [owner, notes] : notesByOwner) {
        for (FoundCopy& claimed : claimCopiesOf(owner, notes)) {
            describe(claimed);
            found.push_back(std::move(claimed));
        }
    }
    return found;
}

// An owner without a lock file (an earlier version's copies, or a lock removed) has ended too.
std::vector<FoundCopy> RecoveryFolder::claimCopiesOf(const std::string& owner,
                                                     const std::vector<std::string>& notes) {
    const std::string lockPath = path_ + "/" + owner + std::string(kLockEnding);
    std::error_code unknown;
    const bool locked = fs::symlink_status(lockPath, unknown).type() != fs::file_type::not_found;
    std::optional<files::OwnerLock> ended =
        locked ? files::OwnerLock::takeOver(lockPath) : std::nullopt;
    if (locked && !ended) return {};  // its owner still runs
    std::vector<FoundCopy> claimed;
    bool failed = false;
    for (const std::string& note : notes) {
        const std::string ours = newCopyPath();
        // The note first: another start that claims at the same time gets none of it.
        if (!renamed(note, ours, failed)) continue;
        renamed(encryptedTextPath(note), encryptedTextPath(ours), failed);
        claimed.push_back({.notePath = ours, .endedName = fs::path(note).filename().string()});
    }
    if (ended && !failed) ended->remove();
    return claimed;
}

void RecoveryFolder::describe(FoundCopy& copy) {
    const std::string& notePath = copy.notePath;
    if (const std::optional<std::string> why = files::whyNotPrivate(notePath)) {
        copy.unrecoverable = "refused: " + *why;
        return;
    }
    try {
        const files::FileStart start = files::readFileStart(files_, notePath, kLongestNote);
        const std::size_t end = start.bytes.find('\n');
        std::optional<CopyNote> note =
            end == std::string::npos
                ? std::nullopt
                : readNoteLine(std::string_view(start.bytes).substr(0, end + 1));
        std::uint64_t length = start.length;
        if (note && note->encrypted) {
            const std::string agePath = encryptedTextPath(notePath);
            if (const std::optional<std::string> why = files::whyNotPrivate(agePath)) {
                copy.unrecoverable = "refused: " + *why;
                return;
            }
            length = files::readFileStart(files_, agePath, 0).length;
        }
        if (!note) {
            copy.unrecoverable = "damaged";
        } else if (length > memoryBytes()) {
            copy.unrecoverable = "too large (" + sizeText(length) + ")";
        } else {
            copy.note = std::move(note);
        }
    } catch (const files::FileError& error) {
        copy.unrecoverable = error.what();
    }
}

std::string RecoveryFolder::readText(const FoundCopy& copy) {
    if (copy.note && copy.note->encrypted) {
        return files::readWholeFile(files_, encryptedTextPath(copy.notePath));
    }
    std::string content = files::readWholeFile(files_, copy.notePath);
    content.erase(0, content.find('\n') + 1);
    return content;
}

void RecoveryFolder::remove(const std::string& notePath) {
    // The note first: an age file without its note is never offered.
    files::removeFile(notePath);
    files::removeFile(encryptedTextPath(notePath));
}

}  // namespace kestrelle::editor
