// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "age/age_files.h"
#include "age/keys.h"

// Age files for keys: encrypted for recipients, decrypted with identities, under the same file
// rules as the passphrase kind (age_files.h).
namespace kestrelle::age {

// What opens an age file, as its header says.
enum class AgeKind {
    Passphrase,  // one scrypt stanza
    Keys,        // recipient stanzas
};

// The kind of the age file, from its header alone; empty when it is no age file, or its header
// is damaged (decrypting it then says how).
std::optional<AgeKind> ageKindOf(std::span<const unsigned char> file);
std::optional<AgeKind> ageKindOf(const std::string& agePath,
                                 files::Files& files = files::systemFiles());

// Writes encryptedPath(sourcePath) for the recipients: a fresh file key wrapped for each of
// them. Completed or Failed.
Result encryptFile(const std::string& sourcePath, const std::vector<Recipient>& recipients,
                   files::ProgressSink& progress, files::Files& files = files::systemFiles(),
                   EncryptOptions options = {},
                   files::ExistingOutput existing = files::ExistingOutput::Replaced);

// As newKey, for the recipients (plugins' recipients run their plugins).
EncryptedText newKey(const std::vector<Recipient>& recipients, EncryptOptions options = {});

// As encryptKeepingKey, for the recipients.
EncryptedText encryptKeepingKey(std::span<const unsigned char> text, const std::string& targetPath,
                                const std::vector<Recipient>& recipients,
                                files::Files& files = files::systemFiles(),
                                EncryptOptions options = {});

// Writes decryptedPath(agePath) once the last chunk is verified, with the first identity that
// opens one of the file's stanzas; plugins' identities are tried after the others, by
// `plugins`. None that does: WrongPassphrase, and nothing written.
Result decryptFile(const std::string& agePath, const Identities& identities,
                   files::ProgressSink& progress, files::Files& files = files::systemFiles(),
                   PluginKeys* plugins = nullptr,
                   files::ExistingOutput existing = files::ExistingOutput::Replaced);

DecryptedText decryptBytes(std::span<const unsigned char> file, const std::string& agePath,
                           const Identities& identities, PluginKeys* plugins = nullptr);

}  // namespace kestrelle::age
