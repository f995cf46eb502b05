#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/files.h"

namespace kestrelle::engine::testing {

// The real files with faults injected where a test asks for them.
class FaultyFiles final : public Files {
public:
    int failingOpen = 0;                         // this open for reading fails (1 is the first)
    bool failCreate = false;                     // the output cannot be created
    std::optional<std::size_t> failWriteAtByte;  // the disk fills up after this many bytes
    bool failCommit = false;                     // syncing or renaming fails
    std::function<void(int open)> beforeOpen;    // runs before each open for reading
    int wholeAtOpen = 0;  // this open reads the file as it was when opened, as if read at once
    int slowOpen = 0;     // each read of this open after its first one takes a while
    std::atomic<int> readsOfSlowOpen = 0;

    std::unique_ptr<InputFile> openForReading(const std::string& path) override;
    std::unique_ptr<OutputFile> createReplacing(const std::string& path,
                                                std::filesystem::perms newFilePermissions) override;

private:
    int opens_ = 0;
};

}  // namespace kestrelle::engine::testing
