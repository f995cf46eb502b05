// SPDX-License-Identifier: MIT
#include "age/age_writer.h"

#include <sodium.h>

#include <future>
#include <stdexcept>
#include <vector>

#include "age/header.h"
#include "age/key_derivation.h"
#include "age/no_progress.h"
#include "age/payload.h"
#include "age/scrypt_stanza.h"
#include "files/block_output.h"
#include "files/bytes.h"

namespace kestrelle::age {
namespace {

SecureBytes freshFileKey() {
    SecureBytes fileKey(kFileKeySize);
    randombytes_buf(fileKey.data(), fileKey.size());
    return fileKey;
}

std::string headerFor(const SecureBytes& fileKey, const SecureBytes& passphrase, int workFactor) {
    std::string header = headerMacInput(wrapFileKey(fileKey, passphrase, workFactor));
    const SecureBytes macKey = hkdfSha256(fileKey.span(), {}, "header");
    header += macLineEnd(hmacSha256(macKey.span(), files::bytesOf(header)));
    return header;
}

// The header's length, known before scrypt has run: a header of the same shape.
std::size_t headerLength(int workFactor) {
    return headerMacInput(scryptStanzaShape(workFactor)).size() + macLineEnd(Mac{}).size();
}

// A fresh nonce, then the text in 64 KiB chunks, the last one flagged.
void writePayload(ByteSource& text, const SecureBytes& fileKey, files::BlockOutput& writer,
                  files::ProgressSink& progress) {
    PayloadNonce nonce{};
    randombytes_buf(nonce.data(), nonce.size());
    PayloadCipher cipher(fileKey, nonce);
    writer.put(nonce);
    // One byte more than a chunk: whether it comes tells whether the chunk is the last.
    std::vector<unsigned char> chunk(kChunkSize + 1);
    std::vector<unsigned char> sealed(kSealedChunkSize);
    std::uint64_t done = 0;
    for (std::size_t held = 0;;) {
        held += text.read(std::span(chunk).subspan(held));
        const bool last = held <= kChunkSize;
        const std::size_t size = last ? held : kChunkSize;
        cipher.seal(std::span(chunk).first(size), last, sealed);
        writer.put(std::span(sealed).first(size + kTagSize));
        done += size;
        progress.value(static_cast<std::int64_t>(done));
        if (last) break;
        chunk.front() = chunk.back();
        held = 1;
    }
}

// A key whose header is not its own would write a file that nobody can open.
void checkHeaderMac(const OpenedKey& key) {
    const std::size_t macLineSize = macLineEnd(Mac{}).size();
    const auto header = key.header.span();
    if (key.fileKey.size() != kFileKeySize || header.size() <= macLineSize)
        throw std::invalid_argument("the age key has no header of its own");
    const auto macInput = header.first(header.size() - macLineSize);
    const SecureBytes macKey = hkdfSha256(key.fileKey.span(), {}, "header");
    const std::string macLine = macLineEnd(hmacSha256(macKey.span(), macInput));
    if (sodium_memcmp(macLine.data(), header.data() + macInput.size(), macLineSize) != 0)
        throw std::invalid_argument("the age header was not made with this file key");
}

}  // namespace

OpenedKey writeAgeFile(ByteSource& text, std::uint64_t textLength, const SecureBytes& passphrase,
                       int workFactor, files::OutputFile& output, files::ProgressSink& progress) {
    progress.range(0, static_cast<std::int64_t>(textLength));
    SecureBytes fileKey = freshFileKey();
    // scrypt takes as long as sealing a few hundred MiB, and the payload does not depend on the
    // passphrase: the header is worked out beside the payload, which is written after room
    // kept for the header, and the header goes into its room last.
    auto header =
        std::async(std::launch::async, [&] { return headerFor(fileKey, passphrase, workFactor); });
    const std::size_t headerRoom = headerLength(workFactor);
    files::BlockOutput writer(output);
    writer.put(std::vector<unsigned char>(headerRoom));
    writePayload(text, fileKey, writer, progress);
    writer.finish();
    const std::string headerText = header.get();
    if (headerText.size() != headerRoom)
        throw std::logic_error("the age header is not as long as the room kept for it");
    output.writeAt(0, files::bytesOf(headerText));
    return OpenedKey{std::move(fileKey), SecureBytes::copyOf(std::string_view(headerText))};
}

void writeAgeFileWithKey(ByteSource& text, const OpenedKey& key, files::OutputFile& output) {
    checkHeaderMac(key);
    files::BlockOutput writer(output);
    writer.put(key.header.span());
    NoProgress noProgress;
    writePayload(text, key.fileKey, writer, noProgress);
    writer.finish();
}

}  // namespace kestrelle::age
