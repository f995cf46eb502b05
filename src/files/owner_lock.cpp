// SPDX-License-Identifier: MIT
#include "files/owner_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "files/files.h"

namespace kestrelle::files {

namespace {

// Uses flock on a file to show whether its owner still runs. make creates and locks the file under
// a second name and then links it to the real one; takeOver succeeds only if it gets the lock on a
// file that still has a name. The open descriptor carries the lock, so it must stay open as long
// as the object lives.
constexpr mode_t kLockPermissions = S_IRUSR | S_IWUSR;
constexpr const char* kUnlinkedEnding = ".new";

std::string reason(int error) {
    return std::system_category().message(error);
}

}  // namespace

OwnerLock::OwnerLock(int descriptor, std::string path)
    : descriptor_(descriptor), path_(std::move(path)) {}

// The source is left with -1, so that its destructor does not close the descriptor and drop the
// lock.
OwnerLock::OwnerLock(OwnerLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

OwnerLock::~OwnerLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

OwnerLock OwnerLock::make(const std::string& path) {
    const std::string unlinked = path + kUnlinkedEnding;
    const int descriptor = ::open(
        unlinked.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kLockPermissions);
    if (descriptor < 0) throw FileError("cannot make " + unlinked + ": " + reason(errno));
    OwnerLock lock(descriptor, path);
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    // Saved at once, since link and unlink may overwrite errno.
    const int lockError = errno;
    // link fails with EEXIST where rename would replace another owner's lock. The flock belongs to
    // the open file, not to its name, so it holds under both.
    const bool linked = held && ::link(unlinked.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(unlinked.c_str());
    if (!held) throw FileError("cannot lock " + unlinked + ": " + reason(lockError));
    if (!linked && linkError == EEXIST) throw FileExists(path + " exists already");
    if (!linked) throw FileError("cannot make " + path + ": " + reason(linkError));
    return lock;
}

std::optional<OwnerLock> OwnerLock::takeOver(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) return std::nullopt;
    OwnerLock lock(descriptor, path);
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) return std::nullopt;
    // Taken over and removed by another start between our open and our lock.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || status.st_nlink == 0) return std::nullopt;
    return lock;
}

// Takes away only the name; the lock itself is held until the destructor closes the descriptor.
void OwnerLock::remove() {
    ::unlink(path_.c_str());
}

}  // namespace kestrelle::files
