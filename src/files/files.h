// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace kestrelle::files {

// A file operation that failed; what() says what and why, for a terminal.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Something is at the path already, where only a new file may be made.
class FileExists : public FileError {
public:
    using FileError::FileError;
};

class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to buffer.size() bytes and returns how many; 0 only at the end of the file.
    virtual std::size_t read(std::span<unsigned char> buffer) = 0;
    // The file's length when it was opened.
    virtual std::uint64_t lengthWhenOpened() const = 0;
    // Its permission bits when it was opened.
    virtual std::filesystem::perms permissions() const = 0;
};

// Replaces its target whole or not at all: the bytes go to a temporary file beside the target,
// and commit() makes them durable and renames them over it. Destroyed without a successful
// commit(), it removes the temporary and leaves the target as it was. Its messages name the
// target, never the temporary.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void write(std::span<const unsigned char> bytes) = 0;  // all of them
    // Writes the bytes over ones already written, from `offset` on: for a beginning whose
    // contents are known only after the rest has been written.
    virtual void writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) = 0;
    virtual void commit() = 0;
};

// Where the file work reads and writes; every operation throws FileError when it fails.
class Files {
public:
    virtual ~Files() = default;
    // Only a regular file opens; a folder, a device or a FIFO is refused without blocking.
    virtual std::unique_ptr<InputFile> openForReading(const std::string& path) = 0;
    // A new file gets `newFilePermissions` as far as the umask allows; a replaced one keeps its
    // own. A symbolic link is followed, and its target replaced; anything at the path that is
    // not a regular file, a link or nothing is refused.
    virtual std::unique_ptr<OutputFile> createReplacing(
        const std::string& path, std::filesystem::perms newFilePermissions) = 0;
    // The same for a file that must not exist: throws FileExists, here or at the commit, when
    // anything is at the path (a symbolic link, even to nothing, included), which then stays as
    // it is. The commit makes the name and checks it in one step, so nothing that comes to be
    // there meanwhile is replaced.
    virtual std::unique_ptr<OutputFile> createNew(const std::string& path,
                                                  std::filesystem::perms newFilePermissions) = 0;
    // As createReplacing, except where the file's folder cannot be written and the file itself
    // can: then it is written in place (see InPlaceWhereNeeded), its old bytes kept in
    // `copiesFolder` meanwhile. Files that have no folders to refuse replace as createReplacing.
    virtual std::unique_ptr<OutputFile> createReplacingInPlaceWhereNeeded(
        const std::string& path, std::filesystem::perms newFilePermissions,
        const std::string& copiesFolder) {
        static_cast<void>(copiesFolder);
        return createReplacing(path, newFilePermissions);
    }
};

// The files of the system the program runs on.
Files& systemFiles();

// What a file work does with a file already at its output's name. The file works replace it
// unless told otherwise; the commands the user runs say which, having asked or been told.
enum class ExistingOutput { Refused, Replaced };

inline std::unique_ptr<OutputFile> createOutput(Files& files, const std::string& path,
                                                std::filesystem::perms newFilePermissions,
                                                ExistingOutput existing) {
    if (existing == ExistingOutput::Replaced)
        return files.createReplacing(path, newFilePermissions);
    return files.createNew(path, newFilePermissions);
}

}  // namespace kestrelle::files
