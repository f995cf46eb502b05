/*
 * Passes file work on to the real files and throws a FileError at the point a test has chosen.
 * Opens for reading are counted from 1; the hook runs first, so it can still change the file, and
 * then the open either fails or goes through. An output wraps a real one and looks up its faults
 * through a reference, so the FaultyFiles must outlive every output it creates.
 */
#include "faulty_files.h"

#include <algorithm>

#include "engine/file_work.h"

namespace kestrelle::engine::testing {
namespace {

class FaultyOutput final : public OutputFile {
public:
    FaultyOutput(std::unique_ptr<OutputFile> real, const FaultyFiles& faults)
        : real_(std::move(real)), faults_(faults) {}

    void write(std::span<const unsigned char> bytes) override {
        // Writes what still fits before failing, as a full disk would. With a limit of 1000 and
        // 900 bytes written, a write of 200 passes on 100 and throws; a write of exactly 100
        // succeeds.
        if (faults_.failWriteAtByte && written_ + bytes.size() > *faults_.failWriteAtByte) {
            real_->write(bytes.first(*faults_.failWriteAtByte - written_));
            throw FileError("cannot write: No space left on device");
        }
        real_->write(bytes);
        written_ += bytes.size();
    }

    void commit() override {
        if (faults_.failCommit) throw FileError("cannot write: Input/output error");
        real_->commit();
    }

private:
    std::unique_ptr<OutputFile> real_;
    const FaultyFiles& faults_;
    std::size_t written_ = 0;
};

}  // namespace

std::unique_ptr<InputFile> FaultyFiles::openForReading(const std::string& path) {
    ++opens_;
    if (beforeOpen) beforeOpen(opens_);
    if (opens_ == failingOpen)
        throw FileError("cannot open " + path + ": No such file or directory");
    return systemFiles().openForReading(path);
}

std::unique_ptr<OutputFile> FaultyFiles::createReplacing(const std::string& path) {
    if (failCreate) throw FileError("cannot create a file beside " + path + ": Permission denied");
    return std::make_unique<FaultyOutput>(systemFiles().createReplacing(path), *this);
}

}  // namespace kestrelle::engine::testing
