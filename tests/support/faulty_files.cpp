// SPDX-License-Identifier: MIT
#include "support/faulty_files.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "files/files.h"

namespace kestrelle::test_support {
namespace {

// Wraps the real file system so that a chosen open, create, write or commit fails or waits.
// FaultyFiles numbers the opens for reading and picks a plain, whole or held input by that number,
// while the outputs it creates are wrapped here and report back to it when they commit or are
// dropped. One mutex and one condition variable carry these reports between threads: an output
// given up wakes a held read, and releaseCommits wakes a held commit. Outputs and held inputs
// refer back to their FaultyFiles, which must outlive them.
class FaultyOutput final : public files::OutputFile {
public:
    FaultyOutput(std::unique_ptr<files::OutputFile> real, FaultyFiles& faults)
        : real_(std::move(real)), faults_(faults) {}
    ~FaultyOutput() override {
        // Also reached when commit() threw, so a failed commit counts as given up.
        if (!committed_) faults_.outputGivenUp();
    }

    void write(std::span<const unsigned char> bytes) override {
        // With a limit of 10 and 8 bytes written, a write of 5 passes on 2 bytes and throws, while
        // a write of 2 just fits.
        if (faults_.failWriteAtByte && written_ + bytes.size() > *faults_.failWriteAtByte) {
            real_->write(bytes.first(*faults_.failWriteAtByte - written_));
            throw files::FileError("cannot write: No space left on device");
        }
        real_->write(bytes);
        written_ += bytes.size();
    }

    void writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        // Not counted towards failWriteAtByte: only write() meets that fault.
        real_->writeAt(offset, bytes);
    }

    void commit() override {
        // Comes before the injected failure, so a commit can be held first and fail once released.
        faults_.commitReached();
        if (faults_.failCommit) throw files::FileError("cannot write: Input/output error");
        real_->commit();
        committed_ = true;
    }

private:
    std::unique_ptr<files::OutputFile> real_;
    FaultyFiles& faults_;
    std::size_t written_ = 0;
    bool committed_ = false;
};

// The file's bytes as they were when it was opened, whatever happens to it afterwards.
class WholeInput final : public files::InputFile {
public:
    explicit WholeInput(std::unique_ptr<files::InputFile> real) : real_(std::move(real)) {
        unsigned char buffer[4096];
        // Reads to the end already in the constructor, so later changes to the file cannot show in
        // read().
        for (std::size_t count; (count = real_->read(buffer)) > 0;)
            bytes_.insert(bytes_.end(), buffer, buffer + count);
    }
    std::size_t read(std::span<unsigned char> buffer) override {
        // position_ never passes the size, so the subtraction cannot wrap; at the end the count is
        // 0.
        const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
        std::copy_n(bytes_.begin() + position_, count, buffer.begin());
        position_ += count;
        return count;
    }
    std::uint64_t lengthWhenOpened() const override { return real_->lengthWhenOpened(); }
    std::filesystem::perms permissions() const override { return real_->permissions(); }

private:
    std::unique_ptr<files::InputFile> real_;
    std::vector<unsigned char> bytes_;
    std::size_t position_ = 0;
};

class HeldInput final : public files::InputFile {
public:
    HeldInput(std::unique_ptr<files::InputFile> real, std::atomic<int>& reads,
              std::function<void()> waitForOutputGivenUp)
        : real_(std::move(real)), reads_(reads), wait_(std::move(waitForOutputGivenUp)) {}
    std::size_t read(std::span<unsigned char> buffer) override {
        // The first read sees 0 and goes straight through, the second sees 1 and waits. Counting
        // comes before the wait, so a read that is still blocked is already in the total.
        if (reads_++ > 0) {
            wait_();
            // Once the output is given up the wait returns at once, so this pause is what keeps
            // later reads slow.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return real_->read(buffer);
    }
    std::uint64_t lengthWhenOpened() const override { return real_->lengthWhenOpened(); }
    std::filesystem::perms permissions() const override { return real_->permissions(); }

private:
    std::unique_ptr<files::InputFile> real_;
    std::atomic<int>& reads_;
    std::function<void()> wait_;
};

// Long enough for the slowest build of a pass to fail; a pass that never does ends the wait.
constexpr auto kLongestWaitForFailure = std::chrono::seconds(30);
// A test that forgets to release what it held, or waits for a hold that never comes, fails
// after this instead of hanging.
constexpr auto kLongestHold = std::chrono::seconds(10);

}  // namespace

std::unique_ptr<files::InputFile> FaultyFiles::openForReading(const std::string& path) {
    ++opens_;
    // The count has already risen, so the first open is 1 and the selectors' default of 0 matches
    // none. The callback can still change the file that this open will find.
    if (beforeOpen) beforeOpen(opens_);
    if (opens_ == failingOpen)
        throw files::FileError("cannot open " + path + ": No such file or directory");
    auto real = files::systemFiles().openForReading(path);
    // Wins over heldOpen when both name the same open.
    if (opens_ == wholeAtOpen) return std::make_unique<WholeInput>(std::move(real));
    if (opens_ == heldOpen) {
        return std::make_unique<HeldInput>(std::move(real), readsOfHeldOpen, [this] {
            std::unique_lock lock(mutex_);
            // The predicate is tested before sleeping, so an output given up earlier is not
            // missed. After a timeout the read simply goes on.
            changed_.wait_for(lock, kLongestWaitForFailure, [this] { return outputGivenUp_; });
        });
    }
    return real;
}

void FaultyFiles::outputGivenUp() {
    const std::lock_guard lock(mutex_);
    // Never reset: after the first output given up, held reads no longer block on this object.
    outputGivenUp_ = true;
    changed_.notify_all();
}

void FaultyFiles::holdCommits() {
    const std::lock_guard lock(mutex_);
    commitsHeld_ = true;
}

void FaultyFiles::releaseCommits() {
    const std::lock_guard lock(mutex_);
    commitsHeld_ = false;
    changed_.notify_all();
}

bool FaultyFiles::commitHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kLongestHold, [this] { return commitWaiting_; });
    return commitWaiting_;
}

void FaultyFiles::commitReached() {
    std::unique_lock lock(mutex_);
    // When commits are not held, the wait below returns without letting go of the mutex, so
    // commitHeld() cannot see this flag set for a commit that only passes through.
    commitWaiting_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, kLongestHold, [this] { return !commitsHeld_; });
    commitWaiting_ = false;
}

void FaultyFiles::refuseCreatingWhenAsked(const std::string& path) {
    if (failCreate) {
        // No FaultyOutput exists yet whose destructor could report this, so a held read would
        // otherwise wait out its full time.
        outputGivenUp();
        throw files::FileError("cannot create a file beside " + path + ": Permission denied");
    }
}

std::unique_ptr<files::OutputFile> FaultyFiles::createReplacing(
    const std::string& path, std::filesystem::perms newFilePermissions) {
    // Asked before the real create, so an injected failure leaves the disk untouched.
    refuseCreatingWhenAsked(path);
    return std::make_unique<FaultyOutput>(
        files::systemFiles().createReplacing(path, newFilePermissions), *this);
}

std::unique_ptr<files::OutputFile> FaultyFiles::createNew(
    const std::string& path, std::filesystem::perms newFilePermissions) {
    refuseCreatingWhenAsked(path);
    return std::make_unique<FaultyOutput>(files::systemFiles().createNew(path, newFilePermissions),
                                          *this);
}

std::unique_ptr<files::OutputFile> FaultyFiles::createReplacingInPlaceWhereNeeded(
    const std::string& path, std::filesystem::perms newFilePermissions,
    const std::string& copiesFolder) {
    refuseCreatingWhenAsked(path);
    return std::make_unique<FaultyOutput>(files::systemFiles().createReplacingInPlaceWhereNeeded(
                                              path, newFilePermissions, copiesFolder),
                                          *this);
}

}  // namespace kestrelle::test_support
