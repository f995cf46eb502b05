// SPDX-License-Identifier: MIT
#include "age/scrypt_stanza.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "age/age_error.h"
#include "age/base64.h"
#include "age/key_derivation.h"

namespace kestrelle::age {
namespace {

// Wraps a file key under a passphrase and unwraps it again. Both ways run scrypt over the
// passphrase and a labelled salt to get a wrap key, which seals or opens the file key with
// ChaCha20-Poly1305. The stanza carries the salt and work factor, so unwrapping can derive the
// same key; it checks the stanza's form and cost before it pays for scrypt.
constexpr std::string_view kType = "scrypt";
constexpr std::string_view kSaltLabel = "age-encryption.org/v1/scrypt";
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kArgumentCount = 3;  // the type, the salt and the work factor
// The sealed file key is as long as the key itself plus the Poly1305 tag.
constexpr std::size_t kBodySize = kFileKeySize + crypto_aead_chacha20poly1305_ietf_ABYTES;
// The wrap key seals one file key only, so its nonce is fixed.
constexpr std::array<unsigned char, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> kZeroNonce{};

// Puts the label in front of the salt; the inner copy returns where the label ends, and the salt
// goes there. Only the bare salt is written in the stanza.
std::vector<unsigned char> labelledSalt(std::span<const unsigned char> salt) {
    std::vector<unsigned char> labelled(kSaltLabel.size() + salt.size());
    std::copy(salt.begin(), salt.end(),
              std::copy(kSaltLabel.begin(), kSaltLabel.end(), labelled.begin()));
    return labelled;
}

// A decimal number without leading zeros, as the format writes it; 0 when it is none.
int workFactorOf(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "18" gives 18, while "018", "18x" and an empty text give 0. A
    // minus sign does parse, and the caller's test for less than 1 refuses the result.
    if (text.empty() || text.front() == '0' || end != text.data() + text.size()) return 0;
    // Too large for an int is too high all the same.
    return error == std::errc::result_out_of_range ? kMaxReadWorkFactor + 1 : value;
}

}  // namespace

Stanza scryptStanzaShape(int workFactor) {
    // The text length of the salt depends only on its size, so zeros serve as well as random
    // bytes.
    return {{std::string(kType), encodeBase64(std::array<unsigned char, kSaltSize>{}),
             std::to_string(workFactor)},
            std::vector<unsigned char>(kBodySize)};
}

Stanza wrapFileKey(const SecureBytes& fileKey, const SecureBytes& passphrase, int workFactor) {
    std::array<unsigned char, kSaltSize> salt{};
    // A fresh salt gives each wrapping its own wrap key, even for the same passphrase, which is
    // what allows the fixed nonce.
    randombytes_buf(salt.data(), salt.size());
    const SecureBytes wrapKey = scrypt(passphrase.span(), labelledSalt(salt), workFactor);
    // The shape brings a body of kBodySize bytes, which the encryption below fills, so fileKey
    // must be kFileKeySize long.
    Stanza stanza = scryptStanzaShape(workFactor);
    stanza.arguments[1] = encodeBase64(salt);
    crypto_aead_chacha20poly1305_ietf_encrypt(stanza.body.data(), nullptr, fileKey.data(),
                                              fileKey.size(), nullptr, 0, nullptr,
                                              kZeroNonce.data(), wrapKey.data());
    return stanza;
}

// The header must hold at least one stanza, and each stanza at least its type as the first
// argument.
SecureBytes unwrapFileKey(const Header& header, const SecureBytes& passphrase, int maxWorkFactor) {
    const auto isScrypt = [](const Stanza& stanza) { return stanza.arguments[0] == kType; };
    const auto scryptStanza = std::find_if(header.stanzas.begin(), header.stanzas.end(), isScrypt);
    if (scryptStanza == header.stanzas.end()) {
        throw AgeError(Outcome::Damaged, "is encrypted for an age key (" +
                                             header.stanzas.front().arguments[0] +
                                             "), not with a passphrase");
    }
    if (header.stanzas.size() > 1) refuseHeader("a scrypt stanza must be the only one");
    const Stanza& stanza = *scryptStanza;
    if (stanza.arguments.size() != kArgumentCount)
        refuseHeader("the scrypt stanza has wrong arguments");
    const auto salt = decodeBase64(stanza.arguments[1]);
    if (!salt || salt->size() != kSaltSize) refuseHeader("the scrypt salt is not 16 bytes");
    const int workFactor = workFactorOf(stanza.arguments[2]);
    if (workFactor < 1) refuseHeader("the scrypt work factor is not a number");
    // Time and memory double with each step of the work factor, so this limit has to come before
    // the call to scrypt.
    if (workFactor > maxWorkFactor) {
        throw AgeError(Outcome::Damaged, "asks for the scrypt work factor " + stanza.arguments[2] +
                                             ", which would take too long to compute; at most " +
                                             std::to_string(maxWorkFactor) + " is accepted");
    }
    if (stanza.body.size() != kBodySize) refuseHeader("the scrypt stanza's body is not 32 bytes");

    const SecureBytes wrapKey = scrypt(passphrase.span(), labelledSalt(*salt), workFactor);
    SecureBytes fileKey(kFileKeySize);
    // The tag fails to match for a wrong passphrase and for an altered salt or body alike; both
    // are reported as WrongPassphrase.
    if (crypto_aead_chacha20poly1305_ietf_decrypt(fileKey.data(), nullptr, nullptr,
                                                  stanza.body.data(), stanza.body.size(), nullptr,
                                                  0, kZeroNonce.data(), wrapKey.data()) != 0) {
        throw AgeError(Outcome::WrongPassphrase, "does not open with this passphrase");
    }
    return fileKey;
}

}  // namespace kestrelle::age
