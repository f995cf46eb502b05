// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "age/age_files.h"
#include "age/byte_reader.h"
#include "age/keys.h"
#include "age/secure_bytes.h"
#include "files/files.h"
#include "files/work.h"

namespace kestrelle::age {

// Writes the plain text as an age passphrase file, as `age -p` does: one scrypt stanza with a
// fresh salt and the given work factor, a fresh file key, the header MAC, a fresh payload nonce,
// then the text in 64 KiB chunks, the last one flagged. Progress goes by the bytes of the text,
// of which there are `textLength`. Returns once the output has every byte; its commit is the
// caller's. Gives the file's key and header.
// Armored, the file is written in the ASCII armor, and scrypt runs before the payload. What
// waits for scrypt runs as `deriveKey` says.
OpenedKey writeAgeFile(ByteSource& text, std::uint64_t textLength, const SecureBytes& passphrase,
                       int workFactor, files::OutputFile& output, files::ProgressSink& progress,
                       bool armored = false, const KeyDerivation& deriveKey = {});

// Writes the plain text as an age file for the recipients, as `age -r` does: a fresh file key
// wrapped for each of them, in their order (plugins' recipients last, by `plugins`), then as
// above. Gives the file's key and header. A header longer than the reader takes (kLongestHeader:
// some ten thousand X25519 recipients) throws std::length_error before a byte is written.
OpenedKey writeAgeFileFor(ByteSource& text, std::uint64_t textLength,
                          const std::vector<Recipient>& recipients, files::OutputFile& output,
                          files::ProgressSink& progress, bool armored = false,
                          PluginKeys* plugins = nullptr);

// The file key and header that the writers above would give a new file, for a text still to be
// written.
OpenedKey newKeyFor(const SecureBytes& passphrase, int workFactor);
OpenedKey newKeyFor(const std::vector<Recipient>& recipients, PluginKeys* plugins = nullptr);

// Writes the text as an age file with the key's header, a fresh payload nonce and the text
// sealed under the key. Throws std::invalid_argument when the header's MAC is not the key's.
void writeAgeFileWithKey(ByteSource& text, const OpenedKey& key, files::OutputFile& output);

}  // namespace kestrelle::age
