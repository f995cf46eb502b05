// SPDX-License-Identifier: MIT
#include <sodium.h>

#include <cstdint>
#include <optional>

#include "age/base64.h"
#include "age/internal/ssh_keys.h"

namespace kestrelle::age::ssh {
namespace {

// Reads an unencrypted OpenSSH Ed25519 private key into an age identity, and converts Ed25519
// public keys to and from SSH's wire form and its one-line text. parsePrivateKey drives the
// reading: decodedBody strips the armor and decodes the Base64, one WireReader walks the outer
// fields in their fixed order, and a second one walks the private section nested inside. The
// readers hand out spans into the decoded bytes rather than copies, so those bytes must outlive
// them. Malformed or unsupported input leaves as a KeyError.
constexpr std::string_view kPrivateKeyEnd = "-----END OPENSSH PRIVATE KEY-----";
// The explicit length keeps the closing zero byte, which belongs to the magic; a view made from
// the literal alone would stop at 14 characters.
constexpr std::string_view kMagic{"openssh-key-v1\0", 15};
constexpr std::string_view kNoCipher = "none";
constexpr std::size_t kEd25519KeySize = 32;

void putString(std::vector<unsigned char>& out, std::span<const unsigned char> bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // Highest byte first: a 32-byte key gets the prefix 0, 0, 0, 32. The counter must be signed,
    // since an unsigned one would never fall below zero and end the loop.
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
    WireReader(std::span<const unsigned char> bytes, const std::string& damaged)
        : bytes_(bytes), damaged_(damaged) {}
    std::uint32_t number() {
        const auto bytes = take(4);
        // Each byte is widened to unsigned before the shift; left alone it would become a signed
        // int, and 0x80 or more shifted by 24 would reach the sign bit. The bytes 0, 0, 1, 2 give
        // 258.
        return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
               (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    }
    std::span<const unsigned char> string() { return take(number()); }
    std::string_view text() {
        const auto bytes = string();
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    std::span<const unsigned char> take(std::size_t count) {
        // Must come before first() and subspan(), which are undefined beyond the end. Comparing
        // with what is left needs no addition, so a false length of 0xFFFFFFFF cannot overflow
        // anything and is simply refused.
        if (count > bytes_.size()) throw KeyError(damaged_);
        const auto taken = bytes_.first(count);
        bytes_ = bytes_.subspan(count);
        return taken;
    }
    std::span<const unsigned char> rest() const { return bytes_; }

private:
    std::span<const unsigned char> bytes_;
    // An own copy, so that a reader may be built from a temporary message, as keyTypeOf does.
    std::string damaged_;
};

// The Base64 between the armor's lines, decoded into locked memory.
SecureBytes decodedBody(std::string_view text, const std::string& damaged) {
    // Dropped by length without a comparison: the caller must pass text that starts with
    // kPrivateKeyBegin.
    text.remove_prefix(kPrivateKeyBegin.size());
    const auto end = text.find(kPrivateKeyEnd);
    if (end == std::string_view::npos) throw KeyError(damaged);
    // Only white space may follow the end line, so a second key appended to the file is refused
    // rather than ignored.
    for (const char c : text.substr(end + kPrivateKeyEnd.size()))
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') throw KeyError(damaged);
    std::string encoded;
    // The length with line breaks is an upper bound, so appending never reallocates and leaves no
    // stray piece of the secret in freed memory.
    encoded.reserve(end);
    for (const char c : text.substr(0, end))
        if (c != '\n' && c != '\r') encoded += c;
    auto decoded = decodeBase64(encoded, Padding::Required);
    // Wiped before the result is tested, so that text which fails to decode is cleared too.
    wipe(encoded);
    if (!decoded) throw KeyError(damaged);
    SecureBytes bytes = SecureBytes::copyOf(*decoded);
    // sodium_memzero is not optimized away, as a plain memset of memory about to be freed may be.
    sodium_memzero(decoded->data(), decoded->size());
    return bytes;
}

std::string keyTypeOf(std::span<const unsigned char> wire) {
    try {
        // A blob cut short gives an empty type instead of an error, so parsePrivateKey goes on to
        // its refusal by type.
        WireReader reader(wire, {});
        return std::string(reader.text());
    } catch (const KeyError&) {
        return {};
    }
}

}  // namespace

// The inverse of ed25519KeyOfWire, which takes back only a key of 32 bytes.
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
    // Nothing may follow the key, so bytes appended to a valid blob make it invalid.
    if (key.size() != kEd25519KeySize || !reader.rest().empty()) throw KeyError(damaged);
    return {key.begin(), key.end()};
}

// The leading word is fixed and not read from the blob, so wire must hold an ssh-ed25519 key, as
// ed25519WireKey makes it.
std::string publicKeyLine(std::span<const unsigned char> wire) {
    return std::string(kEd25519Type) + " " + encodeBase64(wire, Padding::Required);
}

Identity parsePrivateKey(std::string_view text, const std::string& name) {
    const std::string damaged = name + " is a damaged OpenSSH private key";
    // Has to live to the end of the function: cipher, publicWire and signingKey all point into it.
    const SecureBytes body = decodedBody(text, damaged);
    WireReader reader(body.span(), damaged);
    const auto magic = reader.take(kMagic.size());
    if (!std::equal(magic.begin(), magic.end(), kMagic.begin())) throw KeyError(damaged);
    // Read here because the fields come in order, but judged only after the key type: an ssh-rsa
    // key with a passphrase is refused for its type, not for a passphrase whose removal would not
    // help.
    const std::string_view cipher = reader.text();
    reader.string();  // the key derivation's name
    reader.string();  // and its options
    if (reader.number() != 1)
        throw KeyError(name + " holds several SSH keys; Kestrelle takes a file of one");
    // The public blob stays readable even when the private section is encrypted, which is what
    // lets the type be told first.
    const auto publicWire = reader.string();
    const std::string type = keyTypeOf(publicWire);
    if (type == kRsaType)
        throw KeyError(name + " is an ssh-rsa key: Kestrelle takes ssh-ed25519 keys only");
    if (type != kEd25519Type)
        throw KeyError(name + " is an SSH key of the type \"" + type +
                       "\": Kestrelle takes ssh-ed25519 keys only");
    if (cipher != kNoCipher)
        throw KeyError(name +
                       " is an OpenSSH private key protected by a passphrase, which Kestrelle "
                       "does not read: use a key made with ssh-keygen -N '', or an age identity");
    // Also guarantees the 32 bytes that the comparisons below read from publicKey.begin().
    const std::vector<unsigned char> publicKey = ed25519KeyOfWire(publicWire);

    // The private section is one string of the outer form, so it gets its own reader, and the
    // outer one must then be at its end.
    WireReader secret(reader.string(), damaged);
    if (!reader.rest().empty()) throw KeyError(damaged);
    // Two successive reads, not one value compared with itself: each call moves on by four bytes,
    // and the format stores the same check number twice.
    if (secret.number() != secret.number()) throw KeyError(damaged);
    if (secret.text() != kEd25519Type) throw KeyError(damaged);
    const auto secretPublic = secret.string();
    const auto signingKey = secret.string();  // the seed, then the public key
    // The sizes are tested first, so that the comparisons stay in range. The 64-byte signing key
    // is a 32-byte seed and the public key; both copies of the public key must equal the one
    // outside.
    if (secretPublic.size() != kEd25519KeySize || signingKey.size() != crypto_sign_SECRETKEYBYTES ||
        !std::equal(secretPublic.begin(), secretPublic.end(), publicKey.begin()) ||
        !std::equal(signingKey.begin() + crypto_sign_SEEDBYTES, signingKey.end(),
                    publicKey.begin()))
        throw KeyError(damaged);
    secret.string();  // the comment
    // Padding: 1, 2, 3…, short of a block.
    const auto padding = secret.rest();
    // 1, 2, 3 passes, 1, 2, 4 fails at index 2, and no padding at all passes. A byte cannot equal
    // 256, so more than 255 bytes of padding always fail.
    for (std::size_t i = 0; i < padding.size(); ++i)
        if (padding[i] != i + 1) throw KeyError(damaged);
    try {
        return Identity::sshEd25519(signingKey.first(crypto_sign_SEEDBYTES), publicKey);
    } catch (const KeyError& error) {
        throw KeyError(name + ": " + error.what());
    }
}

}  // namespace kestrelle::age::ssh
