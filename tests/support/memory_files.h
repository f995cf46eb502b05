// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "files/files.h"

namespace kestrelle::test_support {

using Bytes = std::vector<unsigned char>;

// Shared, never changed: opening a file costs no copy of its bytes.
struct MemoryFile {
    std::shared_ptr<const Bytes> bytes;
    std::filesystem::perms permissions{};
};

// A folder in memory behind the file seam: no disk and no sync, so that a fuzzer runs
// thousands of inputs a second. An output being written shows in the folder under a name of
// its own until it is committed or dropped, as a named temporary file does on a disk, so that
// one left behind is seen.
class MemoryFiles final : public files::Files {
public:
    void put(const std::string& path, MemoryFile file);
    // A copy of what the folder holds now, by path.
    std::map<std::string, MemoryFile> snapshot() const;

    std::unique_ptr<files::InputFile> openForReading(const std::string& path) override;
    std::unique_ptr<files::OutputFile> createReplacing(
        const std::string& path, std::filesystem::perms newFilePermissions) override;
    std::unique_ptr<files::OutputFile> createNew(
        const std::string& path, std::filesystem::perms newFilePermissions) override;

    // Called by the outputs, which may write on a thread of their own.
    void replace(const std::string& unfinished, const std::string& target, Bytes bytes,
                 std::filesystem::perms permissions);
    void remove(const std::string& path);

private:
    mutable std::mutex mutex_;
    std::map<std::string, MemoryFile> files_;
};

}  // namespace kestrelle::test_support
