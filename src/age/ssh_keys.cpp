// SPDX-License-Identifier: MIT
#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "age/base64.h"
#include "age/bcrypt_cost.h"
#include "age/internal/ssh_keys.h"
#include "age/key_derivation.h"

namespace kestrelle::age::ssh {
namespace {

constexpr std::string_view kPrivateKeyEnd = "-----END OPENSSH PRIVATE KEY-----";
// The length is given because the closing zero byte belongs to the magic; read as a C string it
// would stop at 14.
constexpr std::string_view kMagic{"openssh-key-v1\0", 15};
constexpr std::string_view kNoCipher = "none";
constexpr std::size_t kEd25519KeySize = 32;

// Writes the length as four big-endian bytes, then the bytes: a 32-byte key becomes 0, 0, 0, 32
// and the key. The length must fit in 32 bits.
void putString(std::vector<unsigned char>& out, std::span<const unsigned char> bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(size >> shift));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Reads SSH's wire form: big-endian 32-bit numbers, and strings preceded by their length.
class WireReader {
public:
    // What the reader hands out are views into these bytes, which must outlive them. The message
    // is copied, so a temporary will do.
    WireReader(std::span<const unsigned char> bytes, const std::string& damaged)
        : bytes_(bytes), damaged_(damaged) {}
    std::uint32_t number() {
        const auto bytes = take(4);
        return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
               (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    }
    std::span<const unsigned char> string() { return take(number()); }
    std::string_view text() {
        const auto bytes = string();
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    std::span<const unsigned char> take(std::size_t count) {
        // Compared before anything is cut off, so a length in the file beyond what is left, such
        // as 4294967295, ends in a KeyError and not in a read past the end.
        if (count > bytes_.size()) throw KeyError(damaged_);
        const auto taken = bytes_.first(count);
        bytes_ = bytes_.subspan(count);
        return taken;
    }
    std::span<const unsigned char> rest() const { return bytes_; }

private:
    std::span<const unsigned char> bytes_;
    std::string damaged_;
};

// The Base64 between the armor's lines, decoded into locked memory.
SecureBytes decodedBody(std::string_view text, const std::string& name,
                        const std::string& damaged) {
    // The text must begin with kPrivateKeyBegin: that many characters are dropped without a look.
    text.remove_prefix(kPrivateKeyBegin.size());
    const auto end = text.find(kPrivateKeyEnd);
    if (end == std::string_view::npos) throw KeyError(damaged);
    for (const char c : text.substr(end + kPrivateKeyEnd.size())) {
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') {
            throw KeyError(name +
                           " has more after the key's END line: Kestrelle takes a file of the "
                           "key alone");
        }
    }
    std::string encoded;
    // Room for the longest result up front: a string that grew would leave parts of the key in
    // freed memory, where the wipe below does not reach.
    encoded.reserve(end);
    for (const char c : text.substr(0, end))
        if (c != '\n' && c != '\r') encoded += c;
    auto decoded = decodeBase64(encoded, Padding::Required);
    wipe(encoded);
    if (!decoded) throw KeyError(damaged);
    SecureBytes bytes = SecureBytes::copyOf(*decoded);
    // The decoder's result lies in ordinary memory, so it is overwritten once the locked copy
    // exists.
    sodium_memzero(decoded->data(), decoded->size());
    return bytes;
}

// A name from the file, in quotes, when it is short and printable; a hostile file's is not shown.
std::string shownName(std::string_view name) {
    constexpr std::size_t kLongestShown = 40;
    // A byte above 127 fails one of the two bounds whether char is signed or not.
    const bool printable = std::all_of(name.begin(), name.end(),
                                       [](char c) { return c > ' ' && c <= '~' && c != '"'; });
    if (name.empty() || name.size() > kLongestShown || !printable) return "that is not shown";
    return "\"" + std::string(name) + "\"";
}

KeyError wrongPassphrase(const std::string& name) {
    return KeyError("the passphrase does not open the OpenSSH private key " + name,
                    Outcome::WrongPassphrase);
}

// A wire too broken to read gives an empty type. The constructor then refuses it as an unsupported
// type, with shownName's words for a name it does not show.
std::string keyTypeOf(std::span<const unsigned char> wire) {
    try {
        WireReader reader(wire, {});
        return std::string(reader.text());
    } catch (const KeyError&) {
        return {};
    }
}

}  // namespace

std::vector<unsigned char> ed25519WireKey(std::span<const unsigned char> publicKey) {
    std::vector<unsigned char> wire;
    putString(wire, bytesOf(kEd25519Type));
    putString(wire, publicKey);
    return wire;
}

std::vector<unsigned char> ed25519KeyOfWire(std::span<const unsigned char> wire) {
    const std::string damaged = "it is not an ssh-ed25519 public key";
    WireReader reader(wire, damaged);
    if (reader.text() != kEd25519Type) throw KeyError(damaged);
    const auto key = reader.string();
    // Bytes after the key are refused as well, so a public key has exactly one wire form.
    if (key.size() != kEd25519KeySize || !reader.rest().empty()) throw KeyError(damaged);
    return {key.begin(), key.end()};
}

std::string publicKeyLine(std::span<const unsigned char> wire) {
    return std::string(kEd25519Type) + " " + encodeBase64(wire, Padding::Required);
}

// Reads the envelope in the file's order: magic, cipher, key derivation and its options, number of
// keys, public key, section of secrets. What is refused here is refused before bcrypt_pbkdf runs;
// the inside of the section is checked later, in identityOf.
PrivateKeyFile::PrivateKeyFile(std::string_view text, const std::string& name,
                               std::uint32_t maxRounds)
    : name_(name) {
    const std::string damaged = name + " is a damaged OpenSSH private key";
    // cipher, kdf, salt and section below are views into body, which is wiped when the constructor
    // ends, so what is kept is copied into members.
    const SecureBytes body = decodedBody(text, name, damaged);
    WireReader reader(body.span(), damaged);
    const auto magic = reader.take(kMagic.size());
    if (!std::equal(magic.begin(), magic.end(), kMagic.begin())) throw KeyError(damaged);
    const std::string_view cipher = reader.text();
    const std::string_view kdf = reader.text();
    WireReader kdfOptions(reader.string(), damaged);
    const std::uint32_t keys = reader.number();
    if (keys == 0) throw KeyError(name + " holds no key");
    if (keys != 1) throw KeyError(name + " holds several SSH keys; Kestrelle takes a file of one");
    const auto publicWire = reader.string();
    const std::string type = keyTypeOf(publicWire);
    if (type == kRsaType)
        throw KeyError(name + " is an ssh-rsa key: Kestrelle takes ssh-ed25519 keys only");
    if (type != kEd25519Type)
        throw KeyError(name + " is an SSH key of the type " + shownName(type) +
                       ": Kestrelle takes ssh-ed25519 keys only");
    publicKey_ = ed25519KeyOfWire(publicWire);
    const auto section = reader.string();
    if (cipher == kNoCipher) {
        // Without a cipher there may be no derivation, no options and no tag either. cipher_ stays
        // empty, which is how the other methods know an unprotected key.
        if (kdf != kNoCipher || !kdfOptions.rest().empty() || !reader.rest().empty())
            throw KeyError(damaged);
        section_ = SecureBytes::copyOf(section);
        return;
    }
    cipher_ = keyCipherNamed(cipher);
    if (!cipher_)
        throw KeyError(name + " is protected by the cipher " + shownName(cipher) +
                       ", which Kestrelle does not know (it knows aes256-ctr, aes256-cbc, "
                       "aes256-gcm@openssh.com and chacha20-poly1305@openssh.com)");
    if (kdf != kBcryptKdf)
        throw KeyError(name + " is protected through the key derivation " + shownName(kdf) +
                       ", which Kestrelle does not know (it knows bcrypt)");
    const auto salt = kdfOptions.string();
    rounds_ = kdfOptions.number();
    if (salt.empty() || rounds_ == 0 || !kdfOptions.rest().empty()) throw KeyError(damaged);
    if (rounds_ > maxRounds)
        throw KeyError(name + " asks for " + std::to_string(rounds_) +
                       " rounds of bcrypt_pbkdf for each passphrase tried, far more than a key "
                       "needs: Kestrelle takes at most " +
                       std::to_string(maxRounds));
    // With aes256-gcm a section of 160 bytes passes, ten blocks of 16, if exactly 16 bytes follow
    // it; with aes256-ctr nothing may follow.
    const CipherShape shape = shapeOf(*cipher_);
    // The tag of an authenticated cipher follows the section, outside it.
    if (section.empty() || section.size() % shape.blockSize != 0 ||
        reader.rest().size() != shape.tagSize)
        throw KeyError(damaged);
    salt_.assign(salt.begin(), salt.end());
    section_ = SecureBytes::copyOf(section);
    tag_.assign(reader.rest().begin(), reader.rest().end());
}

double PrivateKeyFile::secondsPerTry() const {
    if (!cipher_) return 0;
    const CipherShape shape = shapeOf(*cipher_);
    // The derived length counts besides the rounds, as bcrypt_pbkdf works in blocks of 32 bytes:
    // the 48 for aes256-ctr take two.
    return bcryptSeconds(rounds_, shape.keySize + shape.ivSize);
}

Identity PrivateKeyFile::identity() const {
    if (cipher_) throw KeyError(name_ + " is protected by a passphrase");
    return identityOf(section_.span(), false);
}

Identity PrivateKeyFile::open(const SecureBytes& passphrase, const KeyDerivation& deriveKey) const {
    if (!cipher_) return identity();
    const CipherShape shape = shapeOf(*cipher_);
    std::optional<SecureBytes> keyAndIv;
    // The lambda fills keyAndIv by reference and the result is dereferenced unchecked below, so
    // runKeyDerivation must have run it to its end on return, or throw.
    runKeyDerivation(deriveKey, [&] {
        keyAndIv.emplace(bcryptPbkdf(passphrase, salt_, rounds_, shape.keySize + shape.ivSize));
    });
    const std::optional<SecureBytes> section =
        decryptSection(*cipher_, *keyAndIv, section_.span(), tag_);
    // Only a cipher with a tag can end here; for the others identityOf finds the wrong passphrase.
    if (!section) throw wrongPassphrase(name_);
    return identityOf(section->span(), true);
}

// decrypted decides what unequal check numbers mean: a wrong passphrase after decryption, damage
// in a section that was never encrypted.
Identity PrivateKeyFile::identityOf(std::span<const unsigned char> section, bool decrypted) const {
    const std::string damaged = name_ + " is a damaged OpenSSH private key";
    WireReader secret(section, damaged);
    // Two equal check numbers: under a wrong passphrase, a cipher without a tag gives two
    // different ones.
    if (secret.number() != secret.number()) {
        if (decrypted) throw wrongPassphrase(name_);
        throw KeyError(damaged);
    }
    // From here on a mismatch counts as damage, decrypted or not, since the check numbers have
    // agreed.
    if (secret.text() != kEd25519Type) throw KeyError(damaged);
    const auto secretPublic = secret.string();
    const auto signingKey = secret.string();  // the seed, then the public key
    // Sizes come first, because the comparisons rely on them. The section's own public key and the
    // second half of the 64-byte signing key must both equal publicKey_, which ed25519KeyOfWire
    // has held to 32 bytes.
    if (secretPublic.size() != kEd25519KeySize || signingKey.size() != crypto_sign_SECRETKEYBYTES ||
        !std::equal(secretPublic.begin(), secretPublic.end(), publicKey_.begin()) ||
        !std::equal(signingKey.begin() + crypto_sign_SEEDBYTES, signingKey.end(),
                    publicKey_.begin()))
        throw KeyError(damaged);
    secret.string();  // the comment
    // Padding: 1, 2, 3…, short of a block.
    const auto padding = secret.rest();
    // Three bytes of padding must read 1, 2, 3; none at all passes.
    for (std::size_t i = 0; i < padding.size(); ++i)
        if (padding[i] != i + 1) throw KeyError(damaged);
    try {
        // Only the 32-byte seed is handed on. The catch puts the key's name before the message,
        // which would otherwise not say which file failed.
        return Identity::sshEd25519(signingKey.first(crypto_sign_SEEDBYTES), publicKey_);
    } catch (const KeyError& error) {
        throw KeyError(name_ + ": " + error.what());
    }
}

}  // namespace kestrelle::age::ssh
