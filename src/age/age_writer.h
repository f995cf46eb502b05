// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "age/byte_reader.h"
#include "age/secure_bytes.h"
#include "files/files.h"
#include "files/work.h"

namespace kestrelle::age {

// Writes the plain text as an age passphrase file, as `age -p` does: one scrypt stanza with a
// fresh salt and the given work factor, a fresh file key, the header MAC, a fresh payload nonce,
// then the text in 64 KiB chunks, the last one flagged. Progress goes by the bytes of the text,
// of which there are `textLength`. Returns once the output has every byte; its commit is the
// caller's.
void writeAgeFile(ByteSource& text, std::uint64_t textLength, const SecureBytes& passphrase,
                  int workFactor, files::OutputFile& output, files::ProgressSink& progress);

}  // namespace kestrelle::age
