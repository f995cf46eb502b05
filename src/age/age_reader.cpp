// SPDX-License-Identifier: MIT
#include "age/age_reader.h"

#include <sodium.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "age/age_error.h"
#include "age/armor.h"
#include "age/byte_reader.h"
#include "age/header.h"
#include "age/key_derivation.h"
#include "age/payload.h"
#include "age/scrypt_stanza.h"
#include "services/secret_text.h"

namespace kestrelle::age {
namespace {

// Bytes shorter than the text, even none at all, give false, so a very short file goes the armor
// way.
bool beginsWith(std::span<const unsigned char> bytes, std::string_view text) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())
        .starts_with(text);
}

// Derives the MAC key from the file key by HKDF with an empty salt and the label "header", then
// compares the MAC over the header as it was read. A key that opened a stanza is thereby tied to
// this very header.
void checkMac(const Header& header, const SecureBytes& fileKey) {
    const SecureBytes macKey = hkdfSha256(fileKey.span(), {}, "header");
    const Mac mac = hmacSha256(
        macKey.span(),
        {reinterpret_cast<const unsigned char*>(header.macInput.data()), header.macInput.size()});
    // sodium_memcmp takes the same time wherever the bytes differ, which memcmp does not promise.
    if (sodium_memcmp(mac.data(), header.mac.data(), mac.size()) != 0)
        throw AgeError(Outcome::Damaged, "has a damaged header (its MAC does not match)");
}

// Counts from one for people: with two chunks done, the chunk in hand is number 3.
std::string chunkNumber(const PayloadCipher& cipher) {
    return std::to_string(cipher.chunksDone() + 1);
}

// Why a chunk that is not the last one did not open.
[[noreturn]] void refuseMiddleChunk(const PayloadCipher& cipher,
                                    std::span<const unsigned char> sealed) {
    // The caller holds at least one byte beyond this chunk, so a chunk that opens with the last
    // flag proves that something follows the text's proper end.
    if (cipher.wouldOpen(sealed, true))
        throw AgeError(Outcome::Damaged, "has data after the end of its text");
    throw AgeError(Outcome::Damaged,
                   "is damaged: its chunk " + chunkNumber(cipher) + " of 64 KiB fails its check");
}

// Why the chunk that ends the file did not open.
[[noreturn]] void refuseLastChunk(const PayloadCipher& cipher,
                                  std::span<const unsigned char> sealed) {
    // Only a chunk of full size can be a middle one. If it opens without the last flag, the file
    // was cut exactly between two chunks; a cut inside a chunk looks the same as damage.
    if (sealed.size() == kSealedChunkSize && cipher.wouldOpen(sealed, false)) {
        throw AgeError(Outcome::Truncated, "is cut short: it ends after its chunk " +
                                               chunkNumber(cipher) +
                                               " of 64 KiB, before the last one");
    }
    throw AgeError(Outcome::Damaged, "is damaged or cut short: its last chunk fails its check");
}

// Takes `in` just behind the header. For 100,000 sealed bytes with 16-byte tags, the first pass
// holds 65,553, opens 65,552 as a middle chunk and keeps one; the second holds 34,448 and opens
// them as the last, giving 34,432 bytes of text.
void readPayload(ByteReader& in, const SecureBytes& fileKey, PlainSink& plain,
                 files::ProgressSink& progress, const FileSource& file) {
    PayloadNonce nonce{};
    if (in.read(nonce) < nonce.size()) throw AgeError(Outcome::Truncated, "ends before its text");
    PayloadCipher cipher(fileKey, nonce);

    // One byte more than a chunk: whether it comes tells whether the chunk is the last.
    std::vector<unsigned char> sealed(kSealedChunkSize + 1);
    services::SecretTextPiece text(kChunkSize);
    std::size_t held = 0;
    for (;;) {
        held += in.read(std::span(sealed).subspan(held));
        if (held > kSealedChunkSize) {
            const auto chunk = std::span(sealed).first(kSealedChunkSize);
            if (!cipher.open(chunk, false, text)) refuseMiddleChunk(cipher, chunk);
            plain.write(text);
            // The extra byte is the next chunk's first. It moves only now, because it overwrites
            // the chunk just opened.
            sealed.front() = sealed.back();
            held = 1;
            progress.value(static_cast<std::int64_t>(file.bytesRead()));
            continue;
        }
        // Possible only on the first pass, since later ones start with one byte held.
        if (held == 0) throw AgeError(Outcome::Truncated, "ends before its text");
        // A bare tag is an empty text, which is valid only as the sole chunk.
        if (held == kTagSize && cipher.chunksDone() > 0)
            throw AgeError(Outcome::Damaged, "is damaged: it ends in an empty chunk");
        const auto chunk = std::span(sealed).first(held);
        if (!cipher.open(chunk, true, text)) refuseLastChunk(cipher, chunk);
        // The buffer is reused, so bytes past this length may still be an earlier chunk's text.
        plain.write(std::span(text).first(held - kTagSize));
        progress.value(static_cast<std::int64_t>(file.bytesRead()));
        return;
    }
}

}  // namespace

void readAgeFile(files::InputFile& file, const SecureBytes& passphrase, PlainSink& plain,
                 files::ProgressSink& progress, int maxWorkFactor,
                 std::optional<OpenedKey>* opened) {
    readAgeFile(
        file,
        [&](const Header& header) { return unwrapFileKey(header, passphrase, maxWorkFactor); },
        plain, progress, opened);
}

// Without a file key the MAC goes unchecked here, so the header returned is unverified.
Header readAgeHeader(files::InputFile& file) {
    FileSource source(file);
    ByteReader raw(source);
    if (beginsWith(raw.peek(kVersionPrefix.size()), kVersionPrefix)) return readHeader(raw);
    ArmorSource armor(raw);
    ByteReader armored(armor);
    return readHeader(armored);
}

// The order matters: the MAC is checked before the sink gets any text, and `opened` stays
// untouched if anything before it throws.
void readAgeFile(files::InputFile& file, const FileKeyOpener& openKey, PlainSink& plain,
                 files::ProgressSink& progress, std::optional<OpenedKey>* opened) {
    progress.range(0, static_cast<std::int64_t>(file.lengthWhenOpened()));
    FileSource source(file);
    ByteReader raw(source);
    // Declared outside the branch because `in` may point into them until the payload is read.
    std::optional<ArmorSource> armor;
    std::optional<ByteReader> armored;
    ByteReader* in = &raw;
    if (!beginsWith(raw.peek(kVersionPrefix.size()), kVersionPrefix)) {
        armor.emplace(raw);  // refuses what is neither
        in = &armored.emplace(*armor);
    }
    const Header header = readHeader(*in);
    const SecureBytes fileKey = openKey(header);
    checkMac(header, fileKey);
    readPayload(*in, fileKey, plain, progress, source);
    if (opened != nullptr) {
        // Canonical Base64 gives back the very MAC line the file had, armored or not.
        const std::string macLine = macLineEnd(header.mac);
        SecureBytes headerBytes(header.macInput.size() + macLine.size());
        std::copy(header.macInput.begin(), header.macInput.end(), headerBytes.data());
        std::copy(macLine.begin(), macLine.end(), headerBytes.data() + header.macInput.size());
        opened->emplace(OpenedKey{SecureBytes::copyOf(fileKey.span()), std::move(headerBytes)});
    }
}

}  // namespace kestrelle::age
