// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "files/background_flush.h"
#include "files/files.h"
#include "files/internal/descriptor.h"
#include "files/internal/in_place_output.h"
#include "files/internal/output_target.h"
#include "files/leftover_outputs.h"
#include "files/unfinished_outputs.h"
#include "files/work.h"

namespace kestrelle::files {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw FileError(what + " " + path + ": " + std::system_category().message(error));
}

// No new file can be made in the target's folder; `error` says why.
class FolderRefused : public FileError {
public:
    FolderRefused(const std::string& target, int error)
        : FileError("cannot create a file beside " + target + ": " +
                    std::system_category().message(error)),
          error_(error) {}
    // The folder is there but the user may not write in it, which the file itself may allow.
    bool forbidden() const { return error_ == EACCES || error_ == EPERM; }

private:
    int error_;
};

class SystemInputFile final : public InputFile {
public:
    explicit SystemInputFile(const std::string& path)
        // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
        : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        if (fd_.get() < 0) fail("cannot open", path, errno);
        struct stat status {};
        if (::fstat(fd_.get(), &status) != 0) fail("cannot open", path, errno);
        if (!S_ISREG(status.st_mode)) throw FileError(path + " is not a regular file");
        length_ = static_cast<std::uint64_t>(status.st_size);
        permissions_ = std::filesystem::perms(status.st_mode & 07777);
        ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) & ~O_NONBLOCK);
        ::posix_fadvise(fd_.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    }

    std::size_t read(std::span<unsigned char> buffer) override {
        for (;;) {
            const auto count = ::read(fd_.get(), buffer.data(), buffer.size());
            if (count >= 0) return static_cast<std::size_t>(count);
            if (errno != EINTR) fail("cannot read", path_, errno);
        }
    }

    std::uint64_t lengthWhenOpened() const override { return length_; }
    std::filesystem::perms permissions() const override { return permissions_; }

private:
    std::string path_;
    Descriptor fd_;
    std::uint64_t length_ = 0;
    std::filesystem::perms permissions_{};
};

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside the target, unlikely to be taken; the callers make sure of it.
std::string temporaryNameFor(const std::string& target) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += kLetters[device() % (sizeof kLetters - 1)];
    return partialOutputName(target, ::getpid(), suffix);
}

constexpr int kNameAttempts = 100;

// Filesystems without unnamed temporary files answer O_TMPFILE with one of these.
bool refusesUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Writes to a file without a name (O_TMPFILE) that gets one only when it is complete, so that
// no part of it is ever left behind; where the filesystem has no such files, to a hidden named
// one that removeUnfinishedOutputs() knows. Either way the complete file is renamed over the
// target, which makes the replacement atomic; a new file is renamed only where nothing is.
class SystemOutputFile final : public OutputFile {
public:
    enum class Kind { Replacing, New };

    SystemOutputFile(const std::string& path, std::filesystem::perms newFile, Kind kind)
        : target_(path), kind_(kind), fd_(-1) {
        // A new file's name is never followed: a link there is something there.
        struct stat status {};
        if (kind == Kind::New && ::lstat(path.c_str(), &status) == 0) failExists();
        const OutputTarget target = outputTargetOf(path, newFile);
        replaced_ = target.path;
        // Owner-only until the permissions are set: what is written may be a plain text.
        const mode_t creation = 0600;
        fd_.reset(::open(folderOf(replaced_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, creation));
        if (fd_.get() < 0 && !refusesUnnamedFiles(errno)) throw FolderRefused(target_, errno);
        if (fd_.get() < 0) createNamed(creation);
        if (::fchmod(fd_.get(), static_cast<mode_t>(target.permissions)) != 0) {
            const int error = errno;
            discard();
            fail("cannot set the permissions of", target_, error);
        }
    }

    ~SystemOutputFile() override {
        if (!committed_) discard();
    }

    void write(std::span<const unsigned char> bytes) override {
        const off_t start = written_;
        writeAt(static_cast<std::uint64_t>(start), bytes);
        written_ += static_cast<off_t>(bytes.size());
        // The disk starts on each block at once, and a large file is flushed part by part
        // beside the work, so that the final fsync waits only for the last blocks instead of
        // for the whole file.
        ::sync_file_range(fd_.get(), start, written_ - start, SYNC_FILE_RANGE_WRITE);
        const auto total = static_cast<std::uint64_t>(written_);
        if (!flush_ && total >= BackgroundFlush::kOutputInterval)
            flush_.emplace(fd_.get(), BackgroundFlush::kOutputInterval);
        if (flush_) flush_->written(total);
    }

    void writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        auto at = static_cast<off_t>(offset);
        while (!bytes.empty()) {
            const auto count = ::pwrite(fd_.get(), bytes.data(), bytes.size(), at);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) fail("cannot write", target_, errno);
            bytes = bytes.subspan(static_cast<std::size_t>(count));
            at += count;
        }
    }

    void commit() override {
        if (flush_) {
            if (const int error = flush_->finish(); error != 0)
                fail("cannot write", target_, error);
        }
        if (::fsync(fd_.get()) != 0) fail("cannot write", target_, errno);
        if (temporary_.empty()) giveName();
        if (fd_.close() != 0) fail("cannot write", target_, errno);
        if (kind_ == Kind::New) {
            nameNewFile();
        } else if (::rename(temporary_.c_str(), replaced_.c_str()) != 0) {
            fail("cannot replace", target_, errno);
        }
        committed_ = true;
        named_.reset();
        syncFolder();
    }

private:
    [[noreturn]] void failExists() const {
        throw FileExists(target_ + " exists already, and is not replaced");
    }

    // Renames the temporary to the new name only while nothing is there, in one step; where the
    // filesystem cannot, by a hard link, which fails alike, and then removes the temporary.
    void nameNewFile() {
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, replaced_.c_str(),
                        RENAME_NOREPLACE) == 0)
            return;
        if (errno == EEXIST) failExists();
        if (errno != EINVAL && errno != ENOSYS) fail("cannot create", target_, errno);
        if (::link(temporary_.c_str(), replaced_.c_str()) != 0) {
            if (errno == EEXIST) failExists();
            fail("cannot create", target_, errno);
        }
        ::unlink(temporary_.c_str());
    }

    // A run killed while writing here before left its partial output under such a name, and
    // nothing else would ever remove it.
    void createNamed(mode_t creation) {
        removeLeftoverOutputs(folderOf(replaced_));
        for (int attempt = 0; fd_.get() < 0; ++attempt) {
            temporary_ = temporaryNameFor(replaced_);
            named_.emplace(temporary_);
            fd_.reset(
                ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creation));
            if (fd_.get() < 0 && (errno != EEXIST || attempt == kNameAttempts)) {
                const int error = errno;
                named_.reset();
                temporary_.clear();
                throw FolderRefused(target_, error);
            }
        }
    }

    // Links the complete unnamed file under a hidden name beside the target, through /proc, or,
    // where /proc is not mounted, by its descriptor, which needs a privilege.
    void giveName() {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int attempt = 0;; ++attempt) {
            const std::string name = temporaryNameFor(replaced_);
            named_.emplace(name);
            int result =
                ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
            if (result != 0 && errno == ENOENT)
                result = ::linkat(fd_.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
            if (result == 0) {
                temporary_ = name;
                return;
            }
            if (errno != EEXIST || attempt == kNameAttempts) {
                const int error = errno;
                named_.reset();
                fail("cannot write", target_, error);
            }
        }
    }

    void discard() {
        flush_.reset();
        if (fd_.get() >= 0) fd_.close();
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        named_.reset();
    }

    // Makes the rename itself durable. The new file is in place by now, so a failure here is
    // not reported: the work is done and the old file is gone either way.
    void syncFolder() const {
        const Descriptor folder(
            ::open(folderOf(replaced_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0) ::fsync(folder.get());
    }

    std::string target_;  // as the caller named it, for the messages
    Kind kind_;
    std::string replaced_;   // the file renamed over: a link's target, not the link
    std::string temporary_;  // empty while the file has no name
    std::optional<UnfinishedOutput> named_;
    Descriptor fd_;
    std::optional<BackgroundFlush> flush_;  // after fd_: gone before the file is closed
    bool committed_ = false;
    off_t written_ = 0;
};

class SystemFiles final : public Files {
public:
    std::unique_ptr<InputFile> openForReading(const std::string& path) override {
        return std::make_unique<SystemInputFile>(path);
    }
    std::unique_ptr<OutputFile> createReplacing(
        const std::string& path, std::filesystem::perms newFilePermissions) override {
        return std::make_unique<SystemOutputFile>(path, newFilePermissions,
                                                  SystemOutputFile::Kind::Replacing);
    }
    std::unique_ptr<OutputFile> createNew(const std::string& path,
                                          std::filesystem::perms newFilePermissions) override {
        return std::make_unique<SystemOutputFile>(path, newFilePermissions,
                                                  SystemOutputFile::Kind::New);
    }
    std::unique_ptr<OutputFile> createReplacingInPlaceWhereNeeded(
        const std::string& path, std::filesystem::perms newFilePermissions,
        const std::string& copiesFolder) override {
        try {
            return createReplacing(path, newFilePermissions);
        } catch (const FolderRefused& refused) {
            if (!refused.forbidden()) throw;
            auto inPlace =
                openInPlace(path, outputTargetOf(path, newFilePermissions).path, copiesFolder);
            if (!inPlace) throw;
            return inPlace;
        }
    }
};

}  // namespace

Files& systemFiles() {
    static SystemFiles files;
    return files;
}

}  // namespace kestrelle::files
