// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace kestrelle::files {

// A lock file that says its owner runs: held (flock) for as long as the object lives, and let go
// by the system when the process ends, however it ends, so that a lock found free is the mark of
// an owner that has ended.
class OwnerLock {
public:
    // Makes the lock file at `path`, held from its first moment: it is made and locked under
    // another name, then linked to its own, so that nobody finds it free while its owner runs.
    // Throws FileExists when something is at the path, FileError for the rest.
    static OwnerLock make(const std::string& path);
    // The lock of an owner that has ended, held now; none while its owner runs, or when there
    // is no lock at the path (or it was removed meanwhile).
    static std::optional<OwnerLock> takeOver(const std::string& path);

    OwnerLock(OwnerLock&& other) noexcept;
    OwnerLock& operator=(OwnerLock&& other) = delete;
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;
    ~OwnerLock();

    // Removes the lock file while it is held, so that no other start takes it over after us.
    void remove();

private:
    OwnerLock(int descriptor, std::string path);

    int descriptor_;
    std::string path_;
};

}  // namespace kestrelle::files
