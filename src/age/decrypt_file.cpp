// SPDX-License-Identifier: MIT
#include <algorithm>
#include <memory>
#include <optional>

#include "age/age_files.h"
#include "age/age_reader.h"
#include "age/internal/bytes_input.h"
#include "age/key_derivation.h"
#include "age/key_files.h"
#include "age/key_stanzas.h"
#include "age/no_progress.h"
#include "age/reported_work.h"
#include "age/scrypt_stanza.h"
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
    // Keeps references to files and path, so both must outlive the sink. Nothing is created yet.
    OutputSink(files::Files& files, const std::string& path, std::filesystem::perms permissions,
               files::ExistingOutput existing)
        : files_(files), path_(path), permissions_(permissions), existing_(existing) {}

    // The first call, even with no bytes, makes the file and the writer over it; later calls go on
    // with both. The choice about an existing output has no effect until then.
    void write(std::span<const unsigned char> text) override {
        if (!output_) {
            output_ = files::createOutput(files_, path_, permissions_, existing_);
            writer_ = std::make_unique<files::BlockOutput>(*output_);
        }
        writer_->put(text);
    }
    // Needs a write() before it, since that is what sets both pointers. The writer is finished
    // first: once output_ is committed the file has its name, and must hold the whole text by
    // then.
    void commit() {
        writer_->finish();
        output_->commit();
    }

private:
    files::Files& files_;
    const std::string& path_;
    std::filesystem::perms permissions_;
    files::ExistingOutput existing_;
    std::unique_ptr<files::OutputFile> output_;
    std::unique_ptr<files::BlockOutput> writer_;  // after the file: goes first
};

// Appends each chunk to the caller's text. There is no commit step: after a failure the text may
// hold a part, which decryptBytesWith() clears.
class TextSink final : public PlainSink {
public:
    explicit TextSink(services::SecretText& text) : text_(text) {}
    void write(std::span<const unsigned char> text) override {
        text_.append(text.begin(), text.end());
    }

private:
    services::SecretText& text_;
};

}  // namespace

namespace {

// The path that both file overloads of decryptFile() share; they differ in the opener they pass.
// The checks on names come before any file is opened, and return their Result without going
// through reportedWork().
Result decryptFileWith(const std::string& agePath, const FileKeyOpener& openKey,
                       files::ProgressSink& progress, files::Files& files,
                       files::ExistingOutput existing) {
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
        const auto source = files.openForReading(agePath);
        OutputSink plain(files, outputPath, kDecryptedTextPermissions, existing);
        readAgeFile(*source, openKey, plain, progress);
        // An exception from readAgeFile() skips this, so the text written up to then does not get
        // the output's name.
        plain.commit();
    });
}

// The counterpart in memory: agePath serves the report, and no file is opened here. The key goes
// straight into the returned struct, through the pointer given to readAgeFile().
DecryptedText decryptBytesWith(std::span<const unsigned char> file, const std::string& agePath,
                               const FileKeyOpener& openKey) {
    DecryptedText decrypted;
    decrypted.result = reportedWork({}, agePath, [&] {
        BytesInput input(file);
        // The text is shorter than its file: room for it at once spares the copies of growing.
        decrypted.text.reserve(file.size());
        TextSink plain(decrypted.text);
        NoProgress noProgress;
        readAgeFile(input, openKey, plain, noProgress, &decrypted.key);
    });
    // What came before a failure was verified, but is not the whole text: it goes, wiped.
    if (decrypted.result.outcome != Outcome::Completed) {
        // Swapping hands the buffer to a temporary that dies at the end of this statement; clear()
        // would not have to give the allocation up.
        services::SecretText().swap(decrypted.text);
        decrypted.key.reset();
    }
    return decrypted;
}

// The opener holds passphrase and deriveKey by reference and must not outlive them. With the
// default argument, deriveKey is a temporary that lives until the end of the calling expression,
// so the opener has to be used within that expression, as decryptBytes() does, and not stored
// first.
FileKeyOpener passphraseOpener(const SecureBytes& passphrase, int maxWorkFactor,
                               const KeyDerivation& deriveKey = {}) {
    return [&passphrase, maxWorkFactor, &deriveKey](const Header& header) {
        std::optional<SecureBytes> fileKey;
        // The derivation is a callback without a result, so the key comes out through the
        // optional. The callback must have run by the time runKeyDerivation() returns, since the
        // next step moves the key out of it.
        runKeyDerivation(
            deriveKey, [&] { fileKey.emplace(unwrapFileKey(header, passphrase, maxWorkFactor)); });
        return std::move(*fileKey);
    };
}

// Holds a reference to the identities and a copy of the plugin pointer, so what both refer to must
// stay alive while the opener is in use. A null pointer is passed on as it is.
FileKeyOpener identitiesOpener(const Identities& identities, PluginKeys* plugins) {
    return [&identities, plugins](const Header& header) {
        return unwrapFileKey(header, identities, plugins);
    };
}

}  // namespace

Result decryptFile(const std::string& agePath, std::string_view passphrase,
                   files::ProgressSink& progress, files::Files& files, DecryptOptions options,
                   const KeyDerivation& deriveKey, files::ExistingOutput existing) {
    // A named local, because the opener refers to it until decryptFileWith() returns.
    const SecureBytes secret = SecureBytes::copyOf(passphrase);
    return decryptFileWith(agePath, passphraseOpener(secret, options.maxWorkFactor, deriveKey),
                           progress, files, existing);
}

DecryptedText decryptBytes(std::span<const unsigned char> file, const std::string& agePath,
                           std::string_view passphrase, DecryptOptions options) {
    const SecureBytes secret = SecureBytes::copyOf(passphrase);
    return decryptBytesWith(file, agePath, passphraseOpener(secret, options.maxWorkFactor));
}

Result decryptFile(const std::string& agePath, const Identities& identities,
                   files::ProgressSink& progress, files::Files& files, PluginKeys* plugins,
                   files::ExistingOutput existing) {
    return decryptFileWith(agePath, identitiesOpener(identities, plugins), progress, files,
                           existing);
}

DecryptedText decryptBytes(std::span<const unsigned char> file, const std::string& agePath,
                           const Identities& identities, PluginKeys* plugins) {
    return decryptBytesWith(file, agePath, identitiesOpener(identities, plugins));
}

// Reads the header alone and takes no key, so the answer is what the header claims, not a promise
// that the file will open. One scrypt stanza anywhere is enough for Passphrase. A std::exception,
// whether over a foreign file or a damaged header, becomes nullopt.
std::optional<AgeKind> ageKindOf(std::span<const unsigned char> file) {
    try {
        BytesInput input(file);
        const Header header = readAgeHeader(input);
        for (const Stanza& stanza : header.stanzas)
            if (stanza.arguments.front() == kScryptStanzaType) return AgeKind::Passphrase;
        return AgeKind::Keys;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The same answer for a file on disk. Opening it is inside the try, so an exception there gives
// nullopt as well, and the caller cannot tell it from a file that is not in the age format.
std::optional<AgeKind> ageKindOf(const std::string& agePath, files::Files& files) {
    try {
        const auto input = files.openForReading(agePath);
        const Header header = readAgeHeader(*input);
        for (const Stanza& stanza : header.stanzas)
            if (stanza.arguments.front() == kScryptStanzaType) return AgeKind::Passphrase;
        return AgeKind::Keys;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kestrelle::age
