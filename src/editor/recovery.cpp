// SPDX-License-Identifier: MIT
#include "editor/recovery.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <utility>

#include "age/secure_bytes.h"
#include "files/bytes.h"
#include "files/private_folder.h"
#include "files/whole_file.h"

namespace kestrelle::editor {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "kestrelle-recovery";
constexpr std::string_view kVersion = "1";
constexpr fs::perms kCopyPermissions = fs::perms::owner_read | fs::perms::owner_write;

constexpr std::array<std::pair<text::LineEnd, std::string_view>, 3> kLineEnds{{
    {text::LineEnd::CrLf, "crlf"},
    {text::LineEnd::Lf, "lf"},
    {text::LineEnd::Cr, "cr"},
}};

std::string escapedPath(std::string_view path) {
    std::string escaped;
    for (const char c : path) {
        if (c == '%') {
            escaped += "%25";
        } else if (c == '\n') {
            escaped += "%0A";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> unescapedPath(std::string_view escaped) {
    std::string path;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            path += escaped[i];
        } else if (escaped.substr(i, 3) == "%25") {
            path += '%';
            i += 2;
        } else if (escaped.substr(i, 3) == "%0A") {
            path += '\n';
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return path;
}

// Cuts the next field, up to a space, off the front of the line.
std::string_view nextField(std::string_view& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        const std::string_view field = line;
        line = {};
        return field;
    }
    const std::string_view field = line.substr(0, space);
    line.remove_prefix(space + 1);
    return field;
}

std::optional<bool> flag(std::string_view field, std::string_view on, std::string_view off) {
    if (field == on) return true;
    if (field == off) return false;
    return std::nullopt;
}

// Another run's copy is not taken for this one's: the name is drawn at random.
std::string freshCopyName() {
    std::random_device random;
    std::uniform_int_distribution<std::uint64_t> draw;
    constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "copy-";
    for (std::uint64_t value = draw(random), i = 0; i < 16; ++i, value >>= 4) {
        name += kDigits[value & 0xF];
    }
    return name + std::string(kCopyEnding);
}

std::string encryptedTextPath(const std::string& notePath) {
    return notePath + std::string(kEncryptedTextEnding);
}

}  // namespace

std::string noteLine(const CopyNote& note) {
    const auto lineEnd = std::find_if(kLineEnds.begin(), kLineEnds.end(), [&](const auto& end) {
        return end.first == note.form.lineEnd;
    });
    std::string line(kMagic);
    line += ' ';
    line += kVersion;
    line += note.encrypted ? " age " : " plain ";
    line += note.form.encoding;
    line += note.form.byteOrderMark ? " bom " : " nobom ";
    line += lineEnd->second;
    line += note.form.invalidBytesKept ? " kept " : " nokept ";
    line += escapedPath(note.path);
    line += '\n';
    return line;
}

std::optional<CopyNote> readNoteLine(std::string_view line) {
    if (!line.ends_with('\n')) return std::nullopt;
    line.remove_suffix(1);
    if (nextField(line) != kMagic || nextField(line) != kVersion) return std::nullopt;
    CopyNote note;
    const auto encrypted = flag(nextField(line), "age", "plain");
    note.form.encoding = std::string(nextField(line));
    const auto byteOrderMark = flag(nextField(line), "bom", "nobom");
    const std::string_view lineEndName = nextField(line);
    const auto lineEnd = std::find_if(kLineEnds.begin(), kLineEnds.end(),
                                      [&](const auto& end) { return end.second == lineEndName; });
    const auto kept = flag(nextField(line), "kept", "nokept");
    const auto path = unescapedPath(line);
    if (!encrypted || note.form.encoding.empty() || !byteOrderMark || lineEnd == kLineEnds.end() ||
        !kept || !path) {
        return std::nullopt;
    }
    note.encrypted = *encrypted;
    note.form.byteOrderMark = *byteOrderMark;
    note.form.lineEnd = lineEnd->first;
    note.form.invalidBytesKept = *kept;
    note.path = *path;
    return note;
}

RecoveryCopies::RecoveryCopies(files::Files& files, std::string folder)
    : files_(files), folder_(std::move(folder)), notePath_(folder_ + "/" + freshCopyName()) {}

RecoveryCopies::~RecoveryCopies() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void RecoveryCopies::write(std::string text, CopyNote note, std::optional<age::OpenedKey> key) {
    if (note.encrypted && !key) return;
    written_ = true;
    queue(Work{.text = std::move(text),
               .note = std::move(note),
               .key = std::move(key),
               .notePath = notePath_});
}

void RecoveryCopies::discard() {
    if (!written_) return;
    written_ = false;
    queue(Work{.remove = true, .notePath = notePath_});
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
        perform(work);
        forget(work);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

// An encrypted document's text is wiped, not only freed, once its copy is written or given up.
void RecoveryCopies::forget(Work& work) {
    if (work.key) age::wipe(work.text);
}

void RecoveryCopies::perform(Work& work) {
    try {
        if (work.remove) {
            removeCopyAt(work.notePath);
            return;
        }
        files::makePrivateFolder(folder_);
        const std::string note = noteLine(work.note);
        const std::string agePath = encryptedTextPath(work.notePath);
        if (work.key) {
            // The text first: a note without its age file would be a copy that cannot open.
            const age::Result result = age::writeAgeFileWithKey(
                files::bytesOf(work.text), *work.key, agePath, kCopyPermissions, files_);
            if (result.outcome != age::Outcome::Completed) return;
            files::writeWholeFile(files_, work.notePath, note, kCopyPermissions);
        } else {
            files::writeWholeFile(files_, work.notePath, note + work.text, kCopyPermissions);
            files::removeFile(agePath);
        }
    } catch (const std::exception&) {
        // The copy on disk stays as it was; the next one may do better.
    }
}

void RecoveryCopies::removeCopyAt(const std::string& notePath) {
    // The note first: an age file without its note is never offered.
    files::removeFile(notePath);
    files::removeFile(encryptedTextPath(notePath));
}

std::vector<FoundCopy> RecoveryCopies::found() {
    std::vector<FoundCopy> copies;
    for (const std::string& path : files::filesEndingIn(folder_, kCopyEnding)) {
        if (path == notePath_) continue;
        try {
            const std::string content = files::readWholeFile(files_, path);
            const std::string_view line =
                std::string_view(content).substr(0, content.find('\n') + 1);
            if (std::optional<CopyNote> note = readNoteLine(line)) {
                copies.push_back({path, std::move(*note)});
            }
        } catch (const files::FileError&) {
            // Gone or unreadable: nothing to offer.
        }
    }
    return copies;
}

std::string RecoveryCopies::readText(const FoundCopy& copy) {
    if (copy.note.encrypted) return files::readWholeFile(files_, encryptedTextPath(copy.notePath));
    std::string content = files::readWholeFile(files_, copy.notePath);
    return content.substr(content.find('\n') + 1);
}

void RecoveryCopies::remove(const FoundCopy& copy) {
    removeCopyAt(copy.notePath);
}

void RecoveryCopies::adopt(const FoundCopy& copy) {
    settle();
    notePath_ = copy.notePath;
    written_ = true;
}

}  // namespace kestrelle::editor
