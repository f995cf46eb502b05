// SPDX-License-Identifier: MIT
#include "age/age_writer.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "age/age_error.h"
#include "age/armor.h"
#include "age/header.h"
#include "age/key_derivation.h"
#include "age/key_stanzas.h"
#include "age/no_progress.h"
#include "age/payload.h"
#include "age/plugin_keys.h"
#include "age/scrypt_stanza.h"
#include "files/block_output.h"
#include "files/bytes.h"
#include "services/secret_text.h"

namespace kestrelle::age {

namespace {
std::string textOf(const SecureBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.span().data()), bytes.size()};
}
}  // namespace
namespace {

// The reader takes no longer header than kLongestHeader, which bounds what a hostile file
// costs: a file that Kestrelle would write and then refuse to open is not written at all.
[[noreturn]] void refuseLongHeader(std::size_t recipients) {
    throw std::length_error("the header for " + std::to_string(recipients) +
                            " recipients would be longer than the 1 MiB that Kestrelle reads: "
                            "encrypt for fewer recipients");
}
// The shortest stanza of a key's recipient, an X25519 one: "-> X25519 ", a 43-character share
// and its LF, then a 43-character body and its LF (a plugin's may be shorter).
constexpr std::size_t kShortestKeyStanza = 10 + 43 + 1 + 43 + 1;
// The version line and the MAC line ("--- ", 43 characters of MAC), with their LFs.
constexpr std::size_t kShortestHeaderFrame = kVersionLine.size() + 1 + 4 + 43 + 1;

SecureBytes freshFileKey() {
    SecureBytes fileKey(kFileKeySize);
    randombytes_buf(fileKey.data(), fileKey.size());
    return fileKey;
}

// The header's length, known before scrypt has run: a header of the same shape.
std::size_t headerLength(int workFactor) {
    return headerMacInput(scryptStanzaShape(workFactor)).size() + macLineEnd(Mac{}).size();
}

// The bytes of an age file in its ASCII armor, as age writes it: the first line, the bytes in
// padded Base64 lines of 64 characters, the last one as long or shorter, the last line.
class ArmorOutput {
public:
    explicit ArmorOutput(files::BlockOutput& out) : out_(out) {
        out_.put(files::bytesOf(std::string(kArmorBegin) + "\n"));
    }
    void put(std::span<const unsigned char> bytes) {
        while (!bytes.empty()) {
            const std::size_t count = std::min(bytes.size(), line_.size() - held_);
            std::copy_n(bytes.begin(), count, line_.begin() + static_cast<std::ptrdiff_t>(held_));
            held_ += count;
            bytes = bytes.subspan(count);
            if (held_ == line_.size()) putLine();
        }
    }
    void finish() {
        if (held_ > 0) putLine();
        out_.put(files::bytesOf(std::string(kArmorEnd) + "\n"));
        out_.finish();
    }

private:
    static constexpr std::size_t kLineBytes = 48;  // 64 characters of Base64
    void putLine() {
        std::array<char, kLineBytes / 3 * 4 + 1> text{};
        sodium_bin2base64(text.data(), text.size(), line_.data(), held_,
                          sodium_base64_VARIANT_ORIGINAL);
        const std::size_t length = std::strlen(text.data());
        const auto room = out_.room(length + 1);
        std::copy_n(text.begin(), length, room.begin());
        room[length] = '\n';
        held_ = 0;
    }

    files::BlockOutput& out_;
    std::array<unsigned char, kLineBytes> line_{};
    std::size_t held_ = 0;
};

// Puts the bytes in the file as they are.
class PlainOutput {
public:
    explicit PlainOutput(files::BlockOutput& out) : out_(out) {}
    void put(std::span<const unsigned char> bytes) { out_.put(bytes); }
    void finish() { out_.finish(); }

private:
    files::BlockOutput& out_;
};

std::string macLineFor(const SecureBytes& fileKey, const std::string& macInput) {
    const SecureBytes macKey = hkdfSha256(fileKey.span(), {}, "header");
    return macLineEnd(hmacSha256(macKey.span(), files::bytesOf(macInput)));
}

// A fresh nonce, then the text in 64 KiB chunks, the last one flagged.
template <class Writer>
void writePayload(ByteSource& text, const SecureBytes& fileKey, Writer& writer,
                  files::ProgressSink& progress) {
    PayloadNonce nonce{};
    randombytes_buf(nonce.data(), nonce.size());
    PayloadCipher cipher(fileKey, nonce);
    writer.put(nonce);
    // One byte more than a chunk: whether it comes tells whether the chunk is the last.
    services::SecretTextPiece chunk(kChunkSize + 1);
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

std::string headerFor(const SecureBytes& fileKey, const SecureBytes& passphrase, int workFactor) {
    std::string header = headerMacInput(wrapFileKey(fileKey, passphrase, workFactor));
    header += macLineFor(fileKey, header);
    return header;
}

// The header, then the payload, written in order: armored, or when the header is known first.
template <class Writer>
OpenedKey writeInOrder(ByteSource& text, std::uint64_t textLength, SecureBytes fileKey,
                       const std::string& header, files::OutputFile& output,
                       files::ProgressSink& progress) {
    progress.range(0, static_cast<std::int64_t>(textLength));
    files::BlockOutput block(output);
    Writer writer(block);
    writer.put(files::bytesOf(header));
    writePayload(text, fileKey, writer, progress);
    writer.finish();
    return OpenedKey{std::move(fileKey), SecureBytes::copyOf(std::string_view(header))};
}

OpenedKey writeInOrder(ByteSource& text, std::uint64_t textLength, SecureBytes fileKey,
                       const std::string& header, files::OutputFile& output,
                       files::ProgressSink& progress, bool armored) {
    if (armored) {
        return writeInOrder<ArmorOutput>(text, textLength, std::move(fileKey), header, output,
                                         progress);
    }
    return writeInOrder<PlainOutput>(text, textLength, std::move(fileKey), header, output,
                                     progress);
}

}  // namespace

OpenedKey writeAgeFileFor(ByteSource& text, std::uint64_t textLength,
                          const std::vector<Recipient>& recipients, files::OutputFile& output,
                          files::ProgressSink& progress, bool armored, PluginKeys* plugins) {
    OpenedKey key = newKeyFor(recipients, plugins);
    return writeInOrder(text, textLength, std::move(key.fileKey), textOf(key.header), output,
                        progress, armored);
}

OpenedKey newKeyFor(const std::vector<Recipient>& recipients, PluginKeys* plugins) {
    if (recipients.empty()) throw std::invalid_argument("an age file needs a recipient");
    if (mixesPostQuantumAndClassical(recipients))
        throw AgeError(Outcome::Failed, std::string(kMixedRecipientsRefusal));
    const auto keyRecipients =
        std::count_if(recipients.begin(), recipients.end(),
                      [](const Recipient& recipient) { return recipient.kind != KeyKind::Plugin; });
    // Known too long before any key is wrapped, which takes a while for thousands.
    if (kShortestHeaderFrame + static_cast<std::size_t>(keyRecipients) * kShortestKeyStanza >
        kLongestHeader)
        refuseLongHeader(recipients.size());
    SecureBytes fileKey = freshFileKey();
    std::vector<Stanza> stanzas;
    std::vector<const Recipient*> pluginRecipients;
    for (const Recipient& recipient : recipients) {
        if (recipient.kind == KeyKind::Plugin && plugins != nullptr)
            pluginRecipients.push_back(&recipient);
        else
            stanzas.push_back(wrapFileKey(fileKey, recipient));
    }
    // One run of each plugin for all its recipients, which asks the user once.
    if (!pluginRecipients.empty()) {
        std::vector<Stanza> wrapped = plugins->wrap(fileKey, pluginRecipients);
        std::move(wrapped.begin(), wrapped.end(), std::back_inserter(stanzas));
    }
    std::string header = headerMacInput(stanzas);
    header += macLineFor(fileKey, header);
    if (header.size() > kLongestHeader) refuseLongHeader(recipients.size());
    return OpenedKey{std::move(fileKey), SecureBytes::copyOf(std::string_view(header))};
}

OpenedKey newKeyFor(const SecureBytes& passphrase, int workFactor) {
    SecureBytes fileKey = freshFileKey();
    const std::string header = headerFor(fileKey, passphrase, workFactor);
    return OpenedKey{std::move(fileKey), SecureBytes::copyOf(std::string_view(header))};
}

OpenedKey writeAgeFile(ByteSource& text, std::uint64_t textLength, const SecureBytes& passphrase,
                       int workFactor, files::OutputFile& output, files::ProgressSink& progress,
                       bool armored, const KeyDerivation& deriveKey) {
    SecureBytes fileKey = freshFileKey();
    if (armored) {
        std::string header;
        runKeyDerivation(deriveKey, [&] { header = headerFor(fileKey, passphrase, workFactor); });
        return writeInOrder(text, textLength, std::move(fileKey), header, output, progress, true);
    }
    progress.range(0, static_cast<std::int64_t>(textLength));
    // scrypt takes as long as sealing a few hundred MiB, and the payload does not depend on the
    // passphrase: the header is worked out beside the payload, which is written after room
    // kept for the header, and the header goes into its room last.
    auto header =
        std::async(std::launch::async, [&] { return headerFor(fileKey, passphrase, workFactor); });
    const std::size_t headerRoom = headerLength(workFactor);
    files::BlockOutput block(output);
    PlainOutput writer(block);
    writer.put(std::vector<unsigned char>(headerRoom));
    writePayload(text, fileKey, writer, progress);
    writer.finish();
    std::string headerText;
    runKeyDerivation(deriveKey, [&] { headerText = header.get(); });
    if (headerText.size() != headerRoom)
        throw std::logic_error("the age header is not as long as the room kept for it");
    output.writeAt(0, files::bytesOf(headerText));
    return OpenedKey{std::move(fileKey), SecureBytes::copyOf(std::string_view(headerText))};
}

void writeAgeFileWithKey(ByteSource& text, const OpenedKey& key, files::OutputFile& output) {
    checkHeaderMac(key);
    files::BlockOutput block(output);
    PlainOutput writer(block);
    writer.put(key.header.span());
    NoProgress noProgress;
    writePayload(text, key.fileKey, writer, noProgress);
    writer.finish();
}

}  // namespace kestrelle::age
