// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "files/files.h"

namespace kestrelle::files {

// Files whose replacements go in place where they must, as gedit and Kate save: where a file's
// folder cannot be written but the file can (a file the user was given in a shared folder). The
// old bytes are copied into the copies folder first (owner-only; an encrypted file's ciphertext
// as it is), then the new bytes are written and synced into the file itself, and the copy is
// removed. A failure after the copy was made leaves it, and the message says where it is.
// Wherever the folder can be written, a replacement stays whole or nothing.
class InPlaceWhereNeeded final : public Files {
public:
    InPlaceWhereNeeded(Files& files, std::string copiesFolder)
        : files_(files), copiesFolder_(std::move(copiesFolder)) {}

    std::unique_ptr<InputFile> openForReading(const std::string& path) override {
        return files_.openForReading(path);
    }
    std::unique_ptr<OutputFile> createReplacing(
        const std::string& path, std::filesystem::perms newFilePermissions) override {
        return files_.createReplacingInPlaceWhereNeeded(path, newFilePermissions, copiesFolder_);
    }
    std::unique_ptr<OutputFile> createNew(const std::string& path,
                                          std::filesystem::perms newFilePermissions) override {
        return files_.createNew(path, newFilePermissions);
    }

private:
    Files& files_;
    std::string copiesFolder_;
};

}  // namespace kestrelle::files
