// SPDX-License-Identifier: MIT
#include "files/internal/in_place_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "files/internal/descriptor.h"
#include "files/private_folder.h"

namespace kestrelle::files {
namespace {

// Saves a file by overwriting its bytes, with a copy of the old content as the way back.
// openInPlace opens the file without changing it and hands out an output that gathers everything
// in memory. commit then runs in a fixed order: the old content is copied and synced, the new
// bytes are written over the file, the file is cut to length, synced and closed, and the copy is
// removed. An output destroyed without commit leaves the file as it was.
std::string reason(int error) {
    return std::system_category().message(error);
}

// pwrite may take fewer bytes than asked, so the rest goes out from where it stopped: of 10 bytes
// at 0, if 6 are taken, the next call writes 4 at 6.
void writeAll(int fd, std::span<const unsigned char> bytes, off_t at, const std::string& what) {
    while (!bytes.empty()) {
        const auto count = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throw FileError(what + ": " + reason(errno));
        bytes = bytes.subspan(static_cast<std::size_t>(count));
        at += count;
    }
}

// A name for the copy that tells whose file it was: "NAME.XXXXXXXX.old".
std::string copyNameFor(const std::string& replaced) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string name = std::filesystem::path(replaced).filename().string() + ".";
    // sizeof counts the closing NUL too, 37 in all, so the remainder is by 36 and the index stays
    // within 0 to 35.
    for (int i = 0; i < 8; ++i) name += kLetters[device() % (sizeof kLetters - 1)];
    return name + ".old";
}

class InPlaceOutputFile final : public OutputFile {
public:
    InPlaceOutputFile(std::string target, std::string replaced, int fd, std::string copiesFolder)
        : target_(std::move(target)),
          replaced_(std::move(replaced)),
          fd_(fd),
          copiesFolder_(std::move(copiesFolder)) {}

    void write(std::span<const unsigned char> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

    void writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        // Grows the buffer but never shrinks it: with 4 bytes held, 5 bytes at offset 2 make it 7,
        // while 2 bytes at 0 leave it at 4. A gap before the offset is filled with zeros.
        bytes_.resize(std::max<std::size_t>(bytes_.size(), offset + bytes.size()));
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }

    void commit() override {
        // Outside the try, because a failure here has no copy to point to.
        const std::string copy = keepOldCopy();
        const std::string failed = "cannot write " + target_;
        const std::string kept = "; its content before this save is kept in " + copy;
        try {
            writeAll(fd_.get(), bytes_, 0, failed);
            // Cuts off the tail of a longer old file: 6 new bytes over 10 would otherwise keep the
            // last 4. With no bytes at all, this alone empties the file.
            if (::ftruncate(fd_.get(), static_cast<off_t>(bytes_.size())) != 0 ||
                ::fsync(fd_.get()) != 0 || fd_.close() != 0)
                throw FileError(failed + ": " + reason(errno));
        } catch (const FileError& error) {
            throw FileError(error.what() + kept);
        }
        // The new bytes are safe in the file; a copy that will not go is only left over.
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
    }

private:
    // The old file, byte for byte and synced, in a new owner-only file of the copies folder;
    // its path. Nothing of the target has changed when this fails.
    std::string keepOldCopy() const {
        const std::string refused = "cannot keep a copy of " + target_ + " before writing it";
        try {
            makePrivateFolder(copiesFolder_);
        } catch (const FileError& error) {
            throw FileError(refused + ": " + error.what());
        }
        // Opened a second time because fd_ is write-only. A file the user may write but not read
        // is therefore refused here.
        const Descriptor source(::open(replaced_.c_str(), O_RDONLY | O_CLOEXEC));
        if (source.get() < 0) throw FileError(refused + ": " + reason(errno));
        std::string path;
        Descriptor copy(-1);
        while (copy.get() < 0) {
            path = copiesFolder_ + "/" + copyNameFor(replaced_);
            // O_EXCL makes a taken name fail with EEXIST instead of overwriting an earlier copy;
            // the loop then draws another name.
            copy.reset(
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            // errno is still that of open: reset closes nothing while the descriptor held is
            // negative.
            if (copy.get() < 0 && errno != EEXIST) throw FileError(refused + ": " + reason(errno));
        }
        try {
            std::array<unsigned char, 1 << 16> block{};
            off_t at = 0;
            for (;;) {
                const auto count = ::read(source.get(), block.data(), block.size());
                if (count < 0 && errno == EINTR) continue;
                if (count < 0) throw FileError(refused + ": " + reason(errno));
                if (count == 0) break;
                writeAll(copy.get(), std::span(block).first(static_cast<std::size_t>(count)), at,
                         refused);
                at += count;
            }
            // The copy must be on the disk before the first byte of the target changes.
            if (::fsync(copy.get()) != 0 || copy.close() != 0)
                throw FileError(refused + ": " + reason(errno));
        } catch (const FileError&) {
            std::error_code ignored;
            // An incomplete copy is of no use, as the target still holds everything.
            std::filesystem::remove(path, ignored);
            throw;
        }
        return path;
    }

    std::string target_;    // as the caller named it, for the messages
    std::string replaced_;  // the file written: a link's target, not the link
    Descriptor fd_;
    std::string copiesFolder_;
    std::vector<unsigned char> bytes_;
};

}  // namespace

std::unique_ptr<OutputFile> openInPlace(const std::string& target, const std::string& replaced,
                                        const std::string& copiesFolder) {
    // Without O_TRUNC the old content survives the open, and without O_CREAT a missing file is not
    // made. O_NONBLOCK keeps a FIFO without a reader from blocking the open.
    const int fd = ::open(replaced.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Owns the descriptor before the check below, so that returning nullptr closes it.
    auto output = std::make_unique<InPlaceOutputFile>(target, replaced, fd, copiesFolder);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    return output;
}

}  // namespace kestrelle::files
