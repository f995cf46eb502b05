// SPDX-License-Identifier: MIT
#include "failing_disk.h"

#include "engine/file_work.h"

namespace kestrelle::dialogs_test {

namespace {

// Wraps the real disk so that sequential writes use up one byte budget. The counter lives in the
// disk object and is shared by reference among the outputs it creates, so an output must not
// outlive its disk. Reads, positioned writes and commits go straight through.
class FailingOutput : public files::OutputFile {
public:
    FailingOutput(std::unique_ptr<files::OutputFile> real, std::size_t& left)
        : real_(std::move(real)), left_(left) {}

    void write(std::span<const unsigned char> bytes) override {
        if (bytes.size() > left_) {
            // With 10 bytes left, a 25-byte write stores its first 10 bytes and then throws; a
            // write of exactly 10 succeeds.
            real_->write(bytes.first(left_));
            left_ = 0;
            throw files::FileError("no space left on the disk");
        }
        left_ -= bytes.size();
        real_->write(bytes);
    }

    void writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        real_->writeAt(offset, bytes);
    }

    void commit() override { real_->commit(); }

private:
    std::unique_ptr<files::OutputFile> real_;
    std::size_t& left_;
};

}  // namespace

std::unique_ptr<files::InputFile> FailingDisk::openForReading(const std::string& path) {
    return files::systemFiles().openForReading(path);
}

std::unique_ptr<files::OutputFile> FailingDisk::createReplacing(
    const std::string& path, std::filesystem::perms newFilePermissions) {
    return std::make_unique<FailingOutput>(
        files::systemFiles().createReplacing(path, newFilePermissions), left_);
}

}  // namespace kestrelle::dialogs_test
