// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "age/age_files.h"
#include "age/header.h"
#include "age/secure_bytes.h"
#include "files/files.h"
#include "files/work.h"

namespace kestrelle::age {

// Takes the plain text chunk by chunk, each once it is verified.
class PlainSink {
public:
    virtual ~PlainSink() = default;
    virtual void write(std::span<const unsigned char> text) = 0;
};

// Reads an age passphrase file, binary or ASCII-armored, from its start: the header and its MAC,
// then every chunk of the payload up to the flagged last one, which must end the file. The sink
// gets the text of each chunk once its tag is verified, so whatever it got before a failure must
// be thrown away. Progress goes by the bytes of the file. Throws AgeError for what the file is,
// FileError for what the disk did. A work factor above maxWorkFactor is refused before any work.
// The file's key and header go to `opened`, when given, once the file is read to its end.
void readAgeFile(files::InputFile& file, const SecureBytes& passphrase, PlainSink& plain,
                 files::ProgressSink& progress, int maxWorkFactor,
                 std::optional<OpenedKey>* opened = nullptr);

// Gives the file key of a header, or throws AgeError saying why it cannot.
using FileKeyOpener = std::function<SecureBytes(const Header&)>;

// As above, the file key from the header by `openKey`: a passphrase's, or identities'.
void readAgeFile(files::InputFile& file, const FileKeyOpener& openKey, PlainSink& plain,
                 files::ProgressSink& progress, std::optional<OpenedKey>* opened = nullptr);

// The header of an age file, binary or armored, read from its start. Throws as readAgeFile.
Header readAgeHeader(files::InputFile& file);

}  // namespace kestrelle::age
