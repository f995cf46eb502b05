// SPDX-License-Identifier: MIT
#include <filesystem>

#include "age/age_files.h"
#include "age/age_writer.h"
#include "age/byte_reader.h"
#include "age/key_files.h"
#include "age/no_progress.h"
#include "age/reported_work.h"
#include "age/secure_bytes.h"
#include "files/files.h"
#include "files/same_file.h"
#include "files/source_reader.h"

namespace kestrelle::age {
namespace {

namespace fs = std::filesystem;

// What a new file written from the editor's text gets: what a new document usually gets; the
// text itself is what the encryption keeps from others.
constexpr fs::perms kNewFilePermissions =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

// Says why nothing may be written, before anything is: empty when all is well.
std::string refusal(std::string_view passphrase, const EncryptOptions& options) {
    if (passphrase.empty()) return "no passphrase entered";
    // Both ends pass: 1 and kMaxReadWorkFactor are taken, 0 is refused. The factor is the base-2
    // logarithm of scrypt's N, so one more doubles the work.
    if (options.workFactor < 1 || options.workFactor > kMaxReadWorkFactor) {
        return "the scrypt work factor " + std::to_string(options.workFactor) +
               " is not between 1 and " + std::to_string(kMaxReadWorkFactor);
    }
    return {};
}

}  // namespace

// Refusals are returned before any file is opened. The rest runs inside reportedWork(): open the
// source, create the output, encrypt, compare lengths, and commit last, so that a throw on the way
// skips the commit.
Result encryptFile(const std::string& sourcePath, std::string_view passphrase,
                   files::ProgressSink& progress, files::Files& files, EncryptOptions options,
                   const KeyDerivation& deriveKey, files::ExistingOutput existing) {
    const std::string outputPath = encryptedPath(sourcePath);
    if (std::string why = refusal(passphrase, options); !why.empty())
        return {Outcome::Failed, outputPath, std::move(why)};
    if (files::namesSameFile(sourcePath, outputPath)) {
        return {Outcome::Failed, outputPath,
                "the encrypted file would replace the chosen file " + sourcePath};
    }
    return reportedWork(outputPath, outputPath, [&] {
        const SecureBytes secret = SecureBytes::copyOf(passphrase);
        const auto source = files.openForReading(sourcePath);
        // The source has to be open by now, as its permissions are handed on to the encrypted
        // file.
        const auto output = files::createOutput(files, outputPath, source->permissions(), existing);
        FileSource text(*source);
        writeAgeFile(text, source->lengthWhenOpened(), secret, options.workFactor, *output,
                     progress, options.armored, deriveKey);
        // The length at opening was given to writeAgeFile() in advance. If it was 1000 bytes and
        // 900 were read, the file changed meanwhile, and throwing here keeps the result from being
        // committed.
        if (text.bytesRead() != source->lengthWhenOpened())
            throw files::changedWhileRead(sourcePath);
        output->commit();
    });
}

// For callers with no use for the key: it is dropped with the rest of the EncryptedText.
Result encryptFromMemory(std::span<const unsigned char> text, const std::string& targetPath,
                         std::string_view passphrase, files::Files& files, EncryptOptions options) {
    return encryptKeepingKey(text, targetPath, passphrase, files, options).result;
}

// Encrypts text held in memory and hands back the key, with which writeAgeFileWithKey() can write
// again without the passphrase. The target is made by createReplacing(), so there is no parameter
// for what to do about an existing file. After a refusal or a failure, key stays empty.
EncryptedText encryptKeepingKey(std::span<const unsigned char> text, const std::string& targetPath,
                                std::string_view passphrase, files::Files& files,
                                EncryptOptions options) {
    EncryptedText encrypted;
    if (std::string why = refusal(passphrase, options); !why.empty()) {
        encrypted.result = {Outcome::Failed, targetPath, std::move(why)};
        return encrypted;
    }
    encrypted.result = reportedWork(targetPath, targetPath, [&] {
        const SecureBytes secret = SecureBytes::copyOf(passphrase);
        const auto output = files.createReplacing(targetPath, kNewFilePermissions);
        MemorySource source(text);
        NoProgress noProgress;
        // Held in a local until commit() has returned, so that the caller gets no key for a file
        // that was not put in place.
        OpenedKey key = writeAgeFile(source, text.size(), secret, options.workFactor, *output,
                                     noProgress, options.armored);
        output->commit();
        encrypted.key.emplace(std::move(key));
    });
    return encrypted;
}

// Makes a key without writing a file, hence the empty path in the refusal. The key can then be
// given to writeAgeFileWithKey().
EncryptedText newKey(std::string_view passphrase, EncryptOptions options) {
    EncryptedText made;
    if (std::string why = refusal(passphrase, options); !why.empty()) {
        made.result = {Outcome::Failed, {}, std::move(why)};
        return made;
    }
    // The temporary copy of the passphrase lives until newKeyFor() has returned and goes at the
    // end of this statement.
    made.key.emplace(newKeyFor(SecureBytes::copyOf(passphrase), options.workFactor));
    return made;
}

// The same for recipients. It runs in reportedWork() with both paths empty, as no output file is
// involved, and a failure there leaves key empty.
EncryptedText newKey(const std::vector<Recipient>& recipients, EncryptOptions options) {
    EncryptedText made;
    if (recipients.empty()) {
        made.result = {Outcome::Failed, {}, "no recipient given"};
        return made;
    }
    made.result =
        reportedWork({}, {}, [&] { made.key.emplace(newKeyFor(recipients, options.plugins)); });
    return made;
}

// Writes the text with a key made earlier, by newKey() or encryptKeepingKey() for instance, so it
// takes neither passphrase nor recipients. The caller chooses the permissions for a new file.
Result writeAgeFileWithKey(std::span<const unsigned char> text, const OpenedKey& key,
                           const std::string& targetPath, std::filesystem::perms newFilePermissions,
                           files::Files& files) {
    return reportedWork(targetPath, targetPath, [&] {
        const auto output = files.createReplacing(targetPath, newFilePermissions);
        MemorySource source(text);
        // Three arguments pick another overload, the one that writes to an output already open, so
        // this is no recursion.
        writeAgeFileWithKey(source, key, *output);
        output->commit();
    });
}

// Takes the same steps in the same order as the passphrase overload, but has no secret to copy.
// options.workFactor plays no part here; options.plugins goes along with the recipients.
Result encryptFile(const std::string& sourcePath, const std::vector<Recipient>& recipients,
                   files::ProgressSink& progress, files::Files& files, EncryptOptions options,
                   files::ExistingOutput existing) {
    const std::string outputPath = encryptedPath(sourcePath);
    if (recipients.empty()) return {Outcome::Failed, outputPath, "no recipient given"};
    if (files::namesSameFile(sourcePath, outputPath)) {
        return {Outcome::Failed, outputPath,
                "the encrypted file would replace the chosen file " + sourcePath};
    }
    return reportedWork(outputPath, outputPath, [&] {
        const auto source = files.openForReading(sourcePath);
        const auto output = files::createOutput(files, outputPath, source->permissions(), existing);
        FileSource text(*source);
        writeAgeFileFor(text, source->lengthWhenOpened(), recipients, *output, progress,
                        options.armored, options.plugins);
        // bytesRead() counts what was taken from the source, so this comparison has to come after
        // the encryption and before the commit.
        if (text.bytesRead() != source->lengthWhenOpened())
            throw files::changedWhileRead(sourcePath);
        output->commit();
    });
}

EncryptedText encryptKeepingKey(std::span<const unsigned char> text, const std::string& targetPath,
                                const std::vector<Recipient>& recipients, files::Files& files,
                                EncryptOptions options) {
    EncryptedText encrypted;
    // A file for no recipient could be opened by nobody, so an empty list is refused before the
    // target is created.
    if (recipients.empty()) {
        encrypted.result = {Outcome::Failed, targetPath, "no recipient given"};
        return encrypted;
    }
    encrypted.result = reportedWork(targetPath, targetPath, [&] {
        const auto output = files.createReplacing(targetPath, kNewFilePermissions);
        MemorySource source(text);
        NoProgress noProgress;
        OpenedKey key = writeAgeFileFor(source, text.size(), recipients, *output, noProgress,
                                        options.armored, options.plugins);
        output->commit();
        encrypted.key.emplace(std::move(key));
    });
    return encrypted;
}

// Copies are made through copyOf() on both parts, so the new key has bytes of its own and does not
// depend on how long this one lives.
OpenedKey OpenedKey::copy() const {
    return {SecureBytes::copyOf(fileKey.span()), SecureBytes::copyOf(header.span())};
}

}  // namespace kestrelle::age
