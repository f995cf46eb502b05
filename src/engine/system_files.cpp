#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "engine/file_work.h"
#include "engine/files.h"

namespace kestrelle::engine {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw FileError(what + " " + path + ": " + std::system_category().message(error));
}

// Owns one open file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes now, so that a late write error that close reports is not lost.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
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

private:
    std::string path_;
    Descriptor fd_;
    std::uint64_t length_ = 0;
};

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside the target, unlikely to be taken; O_EXCL makes sure of it.
std::string temporaryNameFor(const std::string& target) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string suffix;
    for (int i = 0; i < 8; ++i) suffix += kLetters[device() % (sizeof kLetters - 1)];
    const auto nameStart = target.rfind('/') + 1;  // 0 when there is no folder part
    // Keep the whole name well within the 255 bytes a file name may have.
    return target.substr(0, nameStart) + "." + target.substr(nameStart, 200) + "." + suffix;
}

class SystemOutputFile final : public OutputFile {
public:
    explicit SystemOutputFile(const std::string& target) : target_(target), fd_(-1) {
        struct stat existing {};
        const bool replaces = ::stat(target.c_str(), &existing) == 0;
        for (int attempt = 0; fd_.get() < 0; ++attempt) {
            temporary_ = temporaryNameFor(target);
            // Mode 0666 lets the umask decide, as for any new file.
            fd_.reset(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd_.get() < 0 && (errno != EEXIST || attempt == 100))
                fail("cannot create a file beside", target, errno);
        }
        if (replaces && ::fchmod(fd_.get(), existing.st_mode & 0777) != 0) {
            const int error = errno;
            discard();
            fail("cannot set the permissions of", temporary_, error);
        }
    }

    ~SystemOutputFile() override {
        if (!committed_) discard();
    }

    void write(std::span<const unsigned char> bytes) override {
        while (!bytes.empty()) {
            const auto count = ::write(fd_.get(), bytes.data(), bytes.size());
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) fail("cannot write", temporary_, errno);
            bytes = bytes.subspan(static_cast<std::size_t>(count));
            written_ += count;
        }
        startWriteBack();
    }

    void commit() override {
        if (::fsync(fd_.get()) != 0) fail("cannot write", temporary_, errno);
        if (fd_.close() != 0) fail("cannot write", temporary_, errno);
        if (::rename(temporary_.c_str(), target_.c_str()) != 0)
            fail("cannot replace", target_, errno);
        committed_ = true;
        syncFolder();
    }

private:
    // Hands what has been written so far to the disk without waiting, so that the disk works
    // while the rest is translated and the final fsync finds little left to do.
    void startWriteBack() {
        if (written_ - writeBackStart_ < kWriteBackStep) return;
        ::sync_file_range(fd_.get(), writeBackStart_, written_ - writeBackStart_,
                          SYNC_FILE_RANGE_WRITE);
        writeBackStart_ = written_;
    }

    void discard() {
        if (fd_.get() >= 0) fd_.close();
        ::unlink(temporary_.c_str());
    }

    // Makes the rename itself durable. The new file is in place by now, so a failure here is
    // not reported: the work is done and the old file is gone either way.
    void syncFolder() const {
        const Descriptor folder(
            ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0) ::fsync(folder.get());
    }

    std::string target_;
    std::string temporary_;
    Descriptor fd_;
    bool committed_ = false;
    off_t written_ = 0;
    off_t writeBackStart_ = 0;
    static constexpr off_t kWriteBackStep = off_t{8} << 20;
};

class SystemFiles final : public Files {
public:
    std::unique_ptr<InputFile> openForReading(const std::string& path) override {
        return std::make_unique<SystemInputFile>(path);
    }
    std::unique_ptr<OutputFile> createReplacing(const std::string& path) override {
        return std::make_unique<SystemOutputFile>(path);
    }
};

}  // namespace

Files& systemFiles() {
    static SystemFiles files;
    return files;
}

}  // namespace kestrelle::engine
