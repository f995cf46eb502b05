// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "files/files.h"

namespace kestrelle::test_support {

// The real files with faults injected where a test asks for them.
class FaultyFiles final : public files::Files {
public:
    int failingOpen = 0;                         // this open for reading fails (1 is the first)
    bool failCreate = false;                     // the output cannot be created
    std::optional<std::size_t> failWriteAtByte;  // the disk fills up after this many bytes
    bool failCommit = false;                     // syncing or renaming fails
    std::function<void(int open)> beforeOpen;    // runs before each open for reading
    int wholeAtOpen = 0;  // this open reads the file as it was when opened, as if read at once
    // Each read of this open after its first one waits until the output was given up (a failed
    // create, or an output dropped without its commit), then takes a while: how many reads it
    // made tells whether its pass stopped once the other had failed, however slow that one was.
    int heldOpen = 0;
    std::atomic<int> readsOfHeldOpen = 0;

    std::unique_ptr<files::InputFile> openForReading(const std::string& path) override;
    std::unique_ptr<files::OutputFile> createReplacing(
        const std::string& path, std::filesystem::perms newFilePermissions) override;
    std::unique_ptr<files::OutputFile> createNew(
        const std::string& path, std::filesystem::perms newFilePermissions) override;
    std::unique_ptr<files::OutputFile> createReplacingInPlaceWhereNeeded(
        const std::string& path, std::filesystem::perms newFilePermissions,
        const std::string& copiesFolder) override;

    void outputGivenUp();

    // While held, an output's commit, the file written but not yet durable under its name,
    // waits until released (a few seconds at most): a write as slow as the test likes.
    void holdCommits();
    void releaseCommits();
    // Waits, a few seconds at most, until a commit is held; whether one is.
    bool commitHeld();
    // An output's commit starts: held here while commits are.
    void commitReached();

private:
    void refuseCreatingWhenAsked(const std::string& path);

    int opens_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool outputGivenUp_ = false;
    bool commitsHeld_ = false;
    bool commitWaiting_ = false;
};

}  // namespace kestrelle::test_support
