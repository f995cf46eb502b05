// SPDX-License-Identifier: MIT
#include <sodium.h>

#include <algorithm>
#include <memory>

#include "age/age_files.h"
#include "age/age_reader.h"
#include "age/no_progress.h"
#include "age/reported_work.h"
#include "age/secure_bytes.h"
#include "files/block_output.h"
#include "files/files.h"
#include "files/same_file.h"

namespace kestrelle::age {
namespace {

// A new decrypted text is its owner's alone, whoever could read the encrypted file, as the
// standard age tool makes it.
constexpr auto kDecryptedTextPermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Writes the text to a file that gets its name only at commit(); the file is created with the
// first verified chunk, so that a wrong passphrase or a damaged header leaves no trace at all.
class OutputSink final : public PlainSink {
public:
    OutputSink(files::Files& files, const std::string& path, std::filesystem::perms permissions)
        : files_(files), path_(path), permissions_(permissions) {}

    void write(std::span<const unsigned char> text) override {
        if (!output_) {
            output_ = files_.createReplacing(path_, permissions_);
            writer_ = std::make_unique<files::BlockOutput>(*output_);
        }
        writer_->put(text);
    }
    void commit() {
        writer_->finish();
        output_->commit();
    }

private:
    files::Files& files_;
    const std::string& path_;
    std::filesystem::perms permissions_;
    std::unique_ptr<files::OutputFile> output_;
    std::unique_ptr<files::BlockOutput> writer_;  // after the file: goes first
};

class TextSink final : public PlainSink {
public:
    explicit TextSink(std::string& text) : text_(text) {}
    void write(std::span<const unsigned char> text) override {
        text_.append(text.begin(), text.end());
    }

private:
    std::string& text_;
};

// A file's bytes already in memory, read as the reader reads a file.
class BytesInput final : public files::InputFile {
public:
    explicit BytesInput(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    std::size_t read(std::span<unsigned char> buffer) override {
        const std::size_t count = std::min(buffer.size(), bytes_.size() - offset_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), count, buffer.begin());
        offset_ += count;
        return count;
    }
    std::uint64_t lengthWhenOpened() const override { return bytes_.size(); }
    std::filesystem::perms permissions() const override { return std::filesystem::perms::none; }

private:
    std::span<const unsigned char> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace

Result decryptFile(const std::string& agePath, std::string_view passphrase,
                   files::ProgressSink& progress, files::Files& files, DecryptOptions options) {
    const std::string outputPath = decryptedPath(agePath);
    if (outputPath.empty()) {
        return {Outcome::Failed, outputPath,
                "the file name " + agePath + " does not end in \".age\""};
    }
    if (files::namesSameFile(agePath, outputPath)) {
        return {Outcome::Failed, outputPath,
                "the decrypted file would replace the chosen file " + agePath};
    }
    return reportedWork(outputPath, agePath, [&] {
        const SecureBytes secret = SecureBytes::copyOf(passphrase);
        const auto source = files.openForReading(agePath);
        OutputSink plain(files, outputPath, kDecryptedTextPermissions);
        readAgeFile(*source, secret, plain, progress, options.maxWorkFactor);
        plain.commit();
    });
}

DecryptedText decryptBytes(std::span<const unsigned char> file, const std::string& agePath,
                           std::string_view passphrase, DecryptOptions options) {
    DecryptedText decrypted;
    decrypted.result = reportedWork({}, agePath, [&] {
        const SecureBytes secret = SecureBytes::copyOf(passphrase);
        BytesInput input(file);
        TextSink plain(decrypted.text);
        NoProgress noProgress;
        readAgeFile(input, secret, plain, noProgress, options.maxWorkFactor, &decrypted.key);
    });
    // What came before a failure was verified, but is not the whole text: it goes.
    if (decrypted.result.outcome != Outcome::Completed) {
        sodium_memzero(decrypted.text.data(), decrypted.text.size());
        decrypted.text.clear();
        decrypted.key.reset();
    }
    return decrypted;
}

}  // namespace kestrelle::age
