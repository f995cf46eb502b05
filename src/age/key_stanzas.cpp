// SPDX-License-Identifier: MIT
#include "age/key_stanzas.h"

#include <sodium.h>

#include <algorithm>
#include <array>

#include "age/age_error.h"
#include "age/base64.h"
#include "age/internal/hpke.h"
#include "age/key_derivation.h"
#include "mlkem/x_wing.h"

namespace kestrelle::age {
namespace {

constexpr std::string_view kX25519Label = "age-encryption.org/v1/X25519";
constexpr std::string_view kSshEd25519Label = "age-encryption.org/v1/ssh-ed25519";
constexpr std::string_view kPostQuantumInfo = "age-encryption.org/mlkem768x25519";
constexpr std::size_t kBodySize = kFileKeySize + crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr std::size_t kTagBytes = 4;
// Each wrap key seals one file key only, so its nonce is fixed.
constexpr std::array<unsigned char, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> kZeroNonce{};

// X25519 of the scalar and the point; empty for a point whose product is all zeros (a point of
// low order), which the format refuses.
std::optional<SecureBytes> x25519(std::span<const unsigned char> scalar,
                                  std::span<const unsigned char> point) {
    SecureBytes shared(kX25519KeySize);
    if (crypto_scalarmult(shared.data(), scalar.data(), point.data()) != 0) return std::nullopt;
    return shared;
}

// The HKDF salt of a stanza: the ephemeral share, then the recipient's X25519 key.
std::array<unsigned char, 2 * kX25519KeySize> concatenated(const X25519Key& share,
                                                           const X25519Key& recipient) {
    std::array<unsigned char, 2 * kX25519KeySize> both{};
    std::copy(recipient.begin(), recipient.end(),
              std::copy(share.begin(), share.end(), both.begin()));
    return both;
}

// The scalar an SSH key's shared secret is multiplied by, bound to the key.
SecureBytes sshTweak(std::span<const unsigned char> sshKey) {
    return hkdfSha256({}, sshKey, kSshEd25519Label);
}

std::string sshTag(std::span<const unsigned char> sshKey) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), sshKey.data(), sshKey.size());
    return encodeBase64(std::span(hash).first(kTagBytes));
}

// The 32-byte share of a stanza's argument, canonical Base64.
X25519Key shareOf(const std::string& argument, std::string_view type) {
    const auto share = decodeBase64(argument);
    if (!share || share->size() != kX25519KeySize)
        refuseHeader("the " + std::string(type) +
                     " stanza's share is not 32 bytes in canonical "
                     "Base64");
    X25519Key key{};
    std::copy(share->begin(), share->end(), key.begin());
    return key;
}

std::optional<SecureBytes> openBody(const Stanza& stanza, const SecureBytes& wrapKey) {
    SecureBytes fileKey(kFileKeySize);
    if (crypto_aead_chacha20poly1305_ietf_decrypt(fileKey.data(), nullptr, nullptr,
                                                  stanza.body.data(), stanza.body.size(), nullptr,
                                                  0, kZeroNonce.data(), wrapKey.data()) != 0)
        return std::nullopt;
    return fileKey;
}

std::optional<SecureBytes> unwrapX25519(const Stanza& stanza, const Identity& identity) {
    if (stanza.arguments.size() != 2) refuseHeader("an X25519 stanza has wrong arguments");
    const X25519Key share = shareOf(stanza.arguments[1], kX25519StanzaType);
    if (stanza.body.size() != kBodySize) refuseHeader("an X25519 stanza's body is not 32 bytes");
    const auto shared = x25519(identity.secret().span(), share);
    if (!shared) refuseHeader("an X25519 stanza's share is a point of low order");
    const SecureBytes wrapKey =
        hkdfSha256(shared->span(), concatenated(share, identity.publicKey()), kX25519Label);
    return openBody(stanza, wrapKey);
}

std::optional<SecureBytes> unwrapSsh(const Stanza& stanza, const Identity& identity) {
    if (stanza.arguments.size() != 3) refuseHeader("an ssh-ed25519 stanza has wrong arguments");
    const X25519Key share = shareOf(stanza.arguments[2], kSshEd25519StanzaType);
    if (stanza.arguments[1] != sshTag(identity.sshKey())) return std::nullopt;
    if (stanza.body.size() != kBodySize)
        refuseHeader("an ssh-ed25519 stanza's body is not 32 bytes");
    const auto shared = x25519(identity.secret().span(), share);
    if (!shared) refuseHeader("an ssh-ed25519 stanza's share is a point of low order");
    const auto tweaked = x25519(sshTweak(identity.sshKey()).span(), shared->span());
    if (!tweaked) refuseHeader("an ssh-ed25519 stanza's share is a point of low order");
    const SecureBytes wrapKey =
        hkdfSha256(tweaked->span(), concatenated(share, identity.publicKey()), kSshEd25519Label);
    return openBody(stanza, wrapKey);
}

std::optional<SecureBytes> unwrapPostQuantum(const Stanza& stanza, const Identity& identity) {
    if (stanza.arguments.size() != 2) refuseHeader("an mlkem768x25519 stanza has wrong arguments");
    const auto encapsulated = decodeBase64(stanza.arguments[1]);
    if (!encapsulated || encapsulated->size() != mlkem::xwing::kCiphertextSize)
        refuseHeader(
            "the mlkem768x25519 stanza's encapsulated key is not 1120 bytes in canonical "
            "Base64");
    if (stanza.body.size() != kBodySize)
        refuseHeader("an mlkem768x25519 stanza's body is not 32 bytes");
    const auto context =
        hpke::receiverContext(identity.secret().span(), *encapsulated, kPostQuantumInfo);
    if (!context) refuseHeader("an mlkem768x25519 stanza's X25519 share is a point of low order");
    return hpke::open(*context, stanza.body);
}

Stanza wrapPostQuantum(const SecureBytes& fileKey, const Recipient& recipient) {
    auto sealed = hpke::sealBase(recipient.hybridKey, kPostQuantumInfo, fileKey.span());
    if (!sealed)
        throw AgeError(Outcome::Failed, "the recipient " + recipient.text.substr(0, 16) +
                                            "... is not a valid post-quantum key (its ML-KEM "
                                            "part is not reduced, or its X25519 part is of low "
                                            "order)");
    Stanza stanza;
    stanza.arguments = {std::string(kPostQuantumStanzaType), encodeBase64(sealed->encapsulatedKey)};
    stanza.body = std::move(sealed->ciphertext);
    return stanza;
}

// For a plugin's key where no plugins were given to run.
std::string noPluginRun(const std::string& pluginName) {
    return "a key of the age plugin " + pluginProgramName(pluginName) +
           " is given, and no plugin is run here";
}

}  // namespace

Stanza wrapFileKey(const SecureBytes& fileKey, const Recipient& recipient) {
    requireSodium();
    if (recipient.kind == KeyKind::Plugin)
        throw AgeError(Outcome::Failed, noPluginRun(recipient.pluginName));
    if (recipient.kind == KeyKind::PostQuantum) return wrapPostQuantum(fileKey, recipient);
    SecureBytes ephemeral(kX25519KeySize);
    randombytes_buf(ephemeral.data(), ephemeral.size());
    X25519Key share{};
    crypto_scalarmult_base(share.data(), ephemeral.data());
    auto shared = x25519(ephemeral.span(), recipient.x25519);
    if (!shared)
        throw AgeError(Outcome::Failed, "the recipient " + recipient.text +
                                            " is a point of low order, which no key is");
    Stanza stanza;
    std::string_view label = kX25519Label;
    if (recipient.kind == KeyKind::SshEd25519) {
        shared = x25519(sshTweak(recipient.sshKey).span(), shared->span());
        if (!shared) throw AgeError(Outcome::Failed, "the recipient is a point of low order");
        label = kSshEd25519Label;
        stanza.arguments = {std::string(kSshEd25519StanzaType), sshTag(recipient.sshKey),
                            encodeBase64(share)};
    } else {
        stanza.arguments = {std::string(kX25519StanzaType), encodeBase64(share)};
    }
    const SecureBytes wrapKey =
        hkdfSha256(shared->span(), concatenated(share, recipient.x25519), label);
    stanza.body.resize(kBodySize);
    crypto_aead_chacha20poly1305_ietf_encrypt(stanza.body.data(), nullptr, fileKey.data(),
                                              fileKey.size(), nullptr, 0, nullptr,
                                              kZeroNonce.data(), wrapKey.data());
    return stanza;
}

std::optional<SecureBytes> unwrapFileKey(const Stanza& stanza, const Identity& identity) {
    const std::string& type = stanza.arguments.front();
    if (identity.kind() == KeyKind::X25519 && type == kX25519StanzaType)
        return unwrapX25519(stanza, identity);
    if (identity.kind() == KeyKind::SshEd25519 && type == kSshEd25519StanzaType)
        return unwrapSsh(stanza, identity);
    if (identity.kind() == KeyKind::PostQuantum && type == kPostQuantumStanzaType)
        return unwrapPostQuantum(stanza, identity);
    return std::nullopt;
}

SecureBytes unwrapFileKey(const Header& header, const Identities& identities, PluginKeys* plugins) {
    const auto isType = [](std::string_view type) {
        return [type](const Stanza& stanza) { return stanza.arguments.front() == type; };
    };
    const auto& stanzas = header.stanzas;
    if (std::any_of(stanzas.begin(), stanzas.end(), isType(kScryptStanzaType))) {
        if (stanzas.size() > 1) refuseHeader("a scrypt stanza must be the only one");
        throw AgeError(Outcome::Damaged, "is encrypted with a passphrase, not for an age key");
    }
    std::vector<const Identity*> pluginIdentities;
    for (const Identity& identity : identities) {
        if (identity.kind() == KeyKind::Plugin) pluginIdentities.push_back(&identity);
        for (const Stanza& stanza : stanzas) {
            if (auto fileKey = unwrapFileKey(stanza, identity)) return std::move(*fileKey);
        }
    }
    if (!pluginIdentities.empty()) {
        if (plugins == nullptr)
            throw AgeError(Outcome::Failed, noPluginRun(pluginIdentities.front()->pluginName()));
        if (auto fileKey = plugins->unwrap(stanzas, pluginIdentities)) return std::move(*fileKey);
    }
    throw AgeError(Outcome::WrongPassphrase,
                   "is not encrypted for any of the identities given (no identity matches)");
}

}  // namespace kestrelle::age
