// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "age/secure_bytes.h"
#include "files/files.h"
#include "files/work.h"
#include "services/secret_text.h"

// Files in the age v1 format, passphrase kind (as `age -p` writes them): real encryption,
// readable by the standard age tool. Every output is written whole or not at all, through the
// engine's file layer, so a plain text never appears under a name before it was verified.
namespace kestrelle::age {

enum class Outcome {
    Completed,
    WrongPassphrase,  // the file's scrypt stanza does not open with this passphrase
    Damaged,          // not an age passphrase file, or a header or chunk that fails its check
    Truncated,        // the file ends before its last chunk
    Failed,           // reading or writing failed
};

struct Result {
    Outcome outcome = Outcome::Failed;
    std::string outputPath;  // the file written, or that would have been written; may be empty
    std::string reason;      // unless Completed: what went wrong, in words for a person
};

// log2 of scrypt's N for new files, as `age -p` writes them.
inline constexpr int kWriteWorkFactor = 18;

// Runs the work that turns a passphrase into a key (scrypt: a second for a new file, up to half
// a minute for the costliest file there may be) and returns once it is done, throwing what it
// threw. Empty, the work runs at once where it is asked for; a window runs it under its busy
// window, away from its own thread.
using KeyDerivation = std::function<void(const std::function<void()>& derive)>;

class PluginKeys;

struct EncryptOptions {
    int workFactor = kWriteWorkFactor;  // lower only in tests
    bool armored = false;               // the ASCII armor, as `age -a` writes it
    PluginKeys* plugins = nullptr;      // runs the plugins of plugins' recipients (plugin_keys.h)
};

// The highest scrypt work factor a file may ask for: each step doubles time and memory, and 22
// (4 GiB, seconds) is as far as a file may make us go; higher is refused before any work.
inline constexpr int kMaxReadWorkFactor = 22;

struct DecryptOptions {
    int maxWorkFactor = kMaxReadWorkFactor;  // lower only where a run must not wait for scrypt
};

// True when the bytes begin as an age file does: its version line, or the armor's first line.
bool looksLikeAgeFile(std::span<const unsigned char> firstBytes);

// The age convention: the whole name with ".age" appended.
std::string encryptedPath(const std::string& plainPath);
// The name without ".age"; empty when the name does not end in ".age".
std::string decryptedPath(const std::string& agePath);

// Writes encryptedPath(sourcePath). Completed or Failed. scrypt runs as `deriveKey` says.
Result encryptFile(const std::string& sourcePath, std::string_view passphrase,
                   files::ProgressSink& progress, files::Files& files = files::systemFiles(),
                   EncryptOptions options = {}, const KeyDerivation& deriveKey = {},
                   files::ExistingOutput existing = files::ExistingOutput::Replaced);

// Writes decryptedPath(agePath) once the last chunk is verified. scrypt runs as `deriveKey`
// says.
Result decryptFile(const std::string& agePath, std::string_view passphrase,
                   files::ProgressSink& progress, files::Files& files = files::systemFiles(),
                   DecryptOptions options = {}, const KeyDerivation& deriveKey = {},
                   files::ExistingOutput existing = files::ExistingOutput::Replaced);

// The file key and the header of an age file that was just read or written, in locked memory:
// enough to write the same text again, changed, under the same passphrase without scrypt. Each
// file so written has the same header and a fresh payload nonce, so it is as valid an age file
// as the first, and opens with the same passphrase.
struct OpenedKey {
    SecureBytes fileKey;
    SecureBytes header;  // from the version line to the LF after the MAC, as a binary file has it

    OpenedKey copy() const;
};

// For the editor, whose text never touches the disk in the clear.
struct DecryptedText {
    Result result;
    services::SecretText text;     // only when result.outcome is Completed
    std::optional<OpenedKey> key;  // likewise
};
// Decrypts the bytes of an age file that the caller has read whole; agePath names it in the
// reasons only.
DecryptedText decryptBytes(std::span<const unsigned char> file, const std::string& agePath,
                           std::string_view passphrase, DecryptOptions options = {});
Result encryptFromMemory(std::span<const unsigned char> text, const std::string& targetPath,
                         std::string_view passphrase, files::Files& files = files::systemFiles(),
                         EncryptOptions options = {});

struct EncryptedText {
    Result result;
    std::optional<OpenedKey> key;  // only when result.outcome is Completed
};
// As encryptFromMemory, keeping the key of the file written.
EncryptedText encryptKeepingKey(std::span<const unsigned char> text, const std::string& targetPath,
                                std::string_view passphrase,
                                files::Files& files = files::systemFiles(),
                                EncryptOptions options = {});

// The file key and header of a new age file under the passphrase, for a text still to be
// written: a note encrypted from its first keystroke has them before its first save, which
// asks nothing more. scrypt runs here, at the work factor of every new file.
EncryptedText newKey(std::string_view passphrase, EncryptOptions options = {});

// Writes the text as an age file with the key's header and a fresh payload nonce, whole or not
// at all; a new file gets `newFilePermissions`. No scrypt runs. Completed or Failed.
Result writeAgeFileWithKey(std::span<const unsigned char> text, const OpenedKey& key,
                           const std::string& targetPath, std::filesystem::perms newFilePermissions,
                           files::Files& files = files::systemFiles());

}  // namespace kestrelle::age
