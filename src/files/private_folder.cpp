// SPDX-License-Identifier: MIT
#include "files/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/files.h"

namespace kestrelle::files {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnly = S_IRWXU;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// Why what `status` describes, named `what`, may not be trusted as the user's own; none when it
// may.
std::optional<std::string> whyForeign(const struct stat& status, const std::string& what) {
    if (status.st_uid != ::geteuid()) return what + " is owned by another user";
    if ((status.st_mode & kWritableByOthers) != 0) return what + " is writable by others";
    return std::nullopt;
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw FileError("cannot use " + path + ": " + why);
}

// Closes the folder it opened, on every path.
struct OpenFolder {
    int descriptor;
    ~OpenFolder() {
        if (descriptor >= 0) ::close(descriptor);
    }
};

}  // namespace

void makePrivateFolder(const std::string& path) {
    std::error_code error;
    const bool made = fs::create_directories(path, error);
    if (error) refuse(path, error.message());
    // Opened without following a link, so that the permissions changed are the folder's own; a
    // link is followed only to judge the folder it names.
    const bool link = fs::is_symlink(path, error);
    OpenFolder folder{
        ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW))};
    if (folder.descriptor < 0) refuse(path, std::system_category().message(errno));
    struct stat status {};
    if (::fstat(folder.descriptor, &status) != 0) {
        refuse(path, std::system_category().message(errno));
    }
    // One made just now is the user's, whatever the umask gave it.
    if (!made) {
        if (const std::optional<std::string> why = whyForeign(status, "the folder " + path)) {
            throw FileError(*why);
        }
    }
    if (!link && (status.st_mode & ~S_IFMT) != kOwnerOnly &&
        ::fchmod(folder.descriptor, kOwnerOnly) != 0) {
        refuse(path, std::system_category().message(errno));
    }
}

std::optional<std::string> whyNotPrivate(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::system_category().message(errno);
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    return whyForeign(status, "it");
}

std::vector<std::string> filesEndingIn(const std::string& folder, std::string_view ending) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Kept apart from `error`, which would end the loop: an entry whose type cannot be read is
        // just skipped.
        std::error_code unknown;
        if (name.ends_with(ending) && entry->is_regular_file(unknown)) {
            found.push_back(entry->path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

void removeFile(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) throw FileError("cannot remove " + path + ": " + error.message());
}

}  // namespace kestrelle::files
