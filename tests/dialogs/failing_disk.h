// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "files/files.h"

namespace kestrelle::dialogs_test {

// The real disk, except that writing fails once `bytesBeforeFailure` bytes have been
// written, as a full disk does.
class FailingDisk : public files::Files {
public:
    explicit FailingDisk(std::size_t bytesBeforeFailure) : left_(bytesBeforeFailure) {}

    std::unique_ptr<files::InputFile> openForReading(const std::string& path) override;
    std::unique_ptr<files::OutputFile> createReplacing(
        const std::string& path, std::filesystem::perms newFilePermissions) override;

private:
    std::size_t left_;
};

}  // namespace kestrelle::dialogs_test
