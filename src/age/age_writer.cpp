// SPDX-License-Identifier: MIT
#include "age/age_writer.h"

#include <sodium.h>

#include <vector>

#include "age/header.h"
#include "age/key_derivation.h"
#include "age/payload.h"
#include "age/scrypt_stanza.h"
#include "engine/block_writer.h"
#include "engine/bytes.h"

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
    header += macLineEnd(hmacSha256(macKey.span(), engine::bytesOf(header)));
    return header;
}

}  // namespace

void writeAgeFile(ByteSource& text, std::uint64_t textLength, const SecureBytes& passphrase,
                  int workFactor, engine::OutputFile& output, engine::ProgressSink& progress) {
    progress.range(0, static_cast<std::int64_t>(textLength));
    const SecureBytes fileKey = freshFileKey();
    const std::string header = headerFor(fileKey, passphrase, workFactor);
    PayloadNonce nonce{};
    randombytes_buf(nonce.data(), nonce.size());
    PayloadCipher cipher(fileKey, nonce);

    engine::BlockWriter writer(output);
    writer.put(engine::bytesOf(header));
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
    writer.finish();
}

}  // namespace kestrelle::age
