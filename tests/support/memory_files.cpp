// SPDX-License-Identifier: MIT
#include "support/memory_files.h"

#include <algorithm>
#include <utility>

#include "support/require.h"

namespace kestrelle::test_support {
namespace {

// The name an output to `target` has while it is written.
std::string unfinishedNameFor(const std::string& target) {
    // The constructor, the commit and the destructor of an output each work the name out again, so
    // it must depend on the target alone.
    return target + ".unfinished";
}

// Holds its own MemoryFile, whose shared pointer keeps the bytes alive: replacing or removing the
// path later does not change what this input reads.
class MemoryInput final : public files::InputFile {
public:
    explicit MemoryInput(MemoryFile file) : file_(std::move(file)) {}

    std::size_t read(std::span<unsigned char> buffer) override {
        // position_ stays within the size, so this cannot wrap; it gives 0 at the end or for an
        // empty buffer.
        const std::size_t count = std::min(buffer.size(), file_.bytes->size() - position_);
        std::copy_n(file_.bytes->begin() + position_, count, buffer.begin());
        position_ += count;
        return count;
    }
    std::uint64_t lengthWhenOpened() const override { return file_.bytes->size(); }
    std::filesystem::perms permissions() const override { return file_.permissions; }

private:
    MemoryFile file_;
    std::size_t position_ = 0;
};

// Gathers the bytes privately and hands them to the folder on commit; until then the folder shows
// an empty file under the unfinished name. The folder is held by reference and must outlive its
// outputs.
class MemoryOutput final : public files::OutputFile {
public:
    MemoryOutput(MemoryFiles& folder, std::string target, std::filesystem::perms permissions)
        : folder_(folder), target_(std::move(target)), permissions_(permissions) {
        folder_.put(unfinishedNameFor(target_), {std::make_shared<Bytes>(), permissions_});
    }
    ~MemoryOutput() override {
        if (!committed_) folder_.remove(unfinishedNameFor(target_));
    }

    void write(std::span<const unsigned char> bytes) override {
        require(!committed_, "an output is not written after its commit");
        // Needs no lock, since the folder does not see these bytes before the commit.
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    void writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        // The offset is checked first so that the subtraction cannot wrap. With 10 bytes written,
        // offset 8 takes at most 2 more: this never lengthens the output.
        require(!committed_ && offset <= bytes_.size() && bytes.size() <= bytes_.size() - offset,
                "an output is written over only where it was written before its commit");
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    void commit() override {
        require(!committed_, "an output is committed once");
        // Moves the bytes out, which is why nothing may be written afterwards.
        folder_.replace(unfinishedNameFor(target_), target_, std::move(bytes_), permissions_);
        committed_ = true;
    }

private:
    MemoryFiles& folder_;
    std::string target_;
    std::filesystem::perms permissions_;
    Bytes bytes_;
    bool committed_ = false;
};

}  // namespace

void MemoryFiles::put(const std::string& path, MemoryFile file) {
    const std::lock_guard lock(mutex_);
    // Replaces any file already at the path. The bytes must not be null, as an input reads through
    // the pointer unchecked.
    files_[path] = std::move(file);
}

std::map<std::string, MemoryFile> MemoryFiles::snapshot() const {
    const std::lock_guard lock(mutex_);
    // Copies the map but shares the bytes, which stay as they are whatever the folder does next.
    return files_;
}

std::unique_ptr<files::InputFile> MemoryFiles::openForReading(const std::string& path) {
    const std::lock_guard lock(mutex_);
    const auto file = files_.find(path);
    if (file == files_.end()) throw files::FileError("cannot open " + path + ": no such file");
    return std::make_unique<MemoryInput>(file->second);
}

std::unique_ptr<files::OutputFile> MemoryFiles::createReplacing(
    const std::string& path, std::filesystem::perms newFilePermissions) {
    std::filesystem::perms permissions = newFilePermissions;
    {
        // The lock must end with this block: the constructor of MemoryOutput calls put(), which
        // takes the same mutex, and that mutex is not recursive.
        const std::lock_guard lock(mutex_);
        // A replaced file keeps its own permissions.
        if (const auto existing = files_.find(path); existing != files_.end())
            permissions = existing->second.permissions;
    }
    return std::make_unique<MemoryOutput>(*this, path, permissions);
}

std::unique_ptr<files::OutputFile> MemoryFiles::createNew(
    const std::string& path, std::filesystem::perms newFilePermissions) {
    {
        const std::lock_guard lock(mutex_);
        if (files_.contains(path)) throw files::FileExists(path + " exists already");
    }
    return std::make_unique<MemoryOutput>(*this, path, newFilePermissions);
}

void MemoryFiles::replace(const std::string& unfinished, const std::string& target, Bytes bytes,
                          std::filesystem::perms permissions) {
    // One lock covers both steps, so a snapshot never catches the moment between the unfinished
    // name going and the target appearing.
    const std::lock_guard lock(mutex_);
    files_.erase(unfinished);
    files_[target] = {std::make_shared<const Bytes>(std::move(bytes)), permissions};
}

void MemoryFiles::remove(const std::string& path) {
    const std::lock_guard lock(mutex_);
    files_.erase(path);
}

}  // namespace kestrelle::test_support
