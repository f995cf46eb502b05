// SPDX-License-Identifier: MIT
#include "age/keys.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstring>

#include "age/age_error.h"
#include "age/age_reader.h"
#include "age/armor.h"
#include "age/base64.h"
#include "age/bech32.h"
#include "age/header.h"
#include "age/internal/bytes_input.h"
#include "age/internal/ssh_keys.h"
#include "age/key_derivation.h"
#include "age/no_progress.h"
#include "age/plugin_keys.h"
#include "age/scrypt_cost.h"
#include "age/scrypt_stanza.h"
#include "mlkem/x_wing.h"

namespace kestrelle::age {
namespace {

constexpr std::string_view kRecipientPart = "age";
constexpr std::string_view kRecipientStart = "age1";
constexpr std::string_view kPostQuantumRecipientPart = "age1pq";
constexpr std::string_view kPostQuantumRecipientStart = "age1pq1";
constexpr std::string_view kIdentityPart = "age-secret-key-";
constexpr std::string_view kIdentityStart = "AGE-SECRET-KEY-1";
constexpr std::string_view kPostQuantumIdentityPart = "age-secret-key-pq-";
constexpr std::string_view kPostQuantumIdentityStart = "AGE-SECRET-KEY-PQ-1";
constexpr std::string_view kPluginIdentityStart = "AGE-PLUGIN-";
constexpr std::string_view kPluginIdentityPart = "age-plugin-";
constexpr std::string_view kPemStart = "-----BEGIN ";

// Without the white space at its ends, a CR before its LF included.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The first word, shown in a message: never a whole line, which may hold a secret.
std::string shownStart(std::string_view text) {
    constexpr std::size_t kShown = 12;
    const std::string_view word = text.substr(0, std::min(text.find(' '), kShown));
    return "\"" + std::string(word) + (word.size() < text.size() ? "...\"" : "\"");
}

bool hasUpperCase(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool hasLowerCase(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

Recipient x25519Recipient(std::string_view text) {
    const auto decoded = bech32::decode(text);
    if (!decoded || decoded->humanPart != kRecipientPart || hasUpperCase(text))
        throw KeyError("it is not a valid age recipient (age1... in lower case, checksum right)");
    if (decoded->data.size() != kX25519KeySize)
        throw KeyError("it is not a valid age recipient (its key is not 32 bytes)");
    Recipient recipient;
    std::copy_n(decoded->data.data(), kX25519KeySize, recipient.x25519.begin());
    recipient.text = bech32::encode(kRecipientPart, recipient.x25519);
    return recipient;
}

constexpr std::string_view kPluginNameRefusal =
    "its plugin name holds a character other than letters, digits, \"-\", \"_\", \".\" and "
    "\"+\", which no plugin's program is named with";

// The NAME of "age1NAME1…", its program named after it.
Recipient pluginRecipient(std::string_view text) {
    const auto decoded = bech32::decode(text);
    if (!decoded || !decoded->humanPart.starts_with(kRecipientStart) ||
        std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        throw KeyError(
            "it is not a valid age plugin recipient (age1NAME1... in lower case, checksum "
            "right)");
    const std::string name = decoded->humanPart.substr(kRecipientStart.size());
    if (!isPluginName(name)) throw KeyError(std::string(kPluginNameRefusal));
    Recipient recipient;
    recipient.kind = KeyKind::Plugin;
    recipient.text = std::string(text);
    recipient.pluginName = name;
    return recipient;
}

Recipient postQuantumRecipient(std::string_view text) {
    const auto decoded = bech32::decode(text);
    if (!decoded || decoded->humanPart != kPostQuantumRecipientPart || hasUpperCase(text))
        throw KeyError(
            "it is not a valid post-quantum age recipient (age1pq1... in lower case, checksum "
            "right)");
    if (decoded->data.size() != mlkem::xwing::kPublicKeySize)
        throw KeyError("it is not a valid post-quantum age recipient (its key is not 1216 bytes)");
    Recipient recipient;
    recipient.kind = KeyKind::PostQuantum;
    recipient.hybridKey.assign(decoded->data.data(), decoded->data.data() + decoded->data.size());
    recipient.text = bech32::encode(kPostQuantumRecipientPart, recipient.hybridKey);
    return recipient;
}

// Why libsodium takes the Ed25519 public key for no X25519 key: off the curve, of low order (its
// eighth multiple is the neutral point), or outside the prime-order group that keys are in.
std::string whyNoEd25519Key(std::span<const unsigned char> publicKey) {
    std::array<unsigned char, crypto_core_ed25519_BYTES> multiple{};
    std::copy_n(publicKey.begin(), multiple.size(), multiple.begin());
    constexpr int kDoublings = 3;  // 2^3 = 8, the curve's cofactor
    for (int i = 0; i < kDoublings; ++i) {
        if (crypto_core_ed25519_add(multiple.data(), multiple.data(), multiple.data()) != 0)
            return "not a point of the curve";
    }
    std::array<unsigned char, crypto_core_ed25519_BYTES> neutral{1};
    if (multiple == neutral) return "a point of low order";
    return "a point outside the group of the curve's keys";
}

// authorized_keys separates a key's type, its Base64 and its comment by runs of spaces or tabs.
constexpr std::string_view kKeySeparators = " \t";

// Whether the text is an SSH key line of the type: the type, then a separator or nothing.
bool isKeyLineOf(std::string_view text, std::string_view type) {
    return text.starts_with(type) &&
           (text.size() == type.size() ||
            kKeySeparators.find(text[type.size()]) != std::string_view::npos);
}

Recipient sshRecipient(std::string_view text) {
    std::string_view rest = text.substr(ssh::kEd25519Type.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(kKeySeparators), rest.size()));
    const std::string_view encoded = rest.substr(0, rest.find_first_of(kKeySeparators));
    if (encoded.empty()) throw KeyError("it has no key after ssh-ed25519");
    const auto wire = decodeBase64(encoded, Padding::Required);
    if (!wire) throw KeyError("its ssh-ed25519 key is not canonical Base64");
    const std::vector<unsigned char> publicKey = ssh::ed25519KeyOfWire(*wire);
    Recipient recipient;
    recipient.kind = KeyKind::SshEd25519;
    if (crypto_sign_ed25519_pk_to_curve25519(recipient.x25519.data(), publicKey.data()) != 0)
        throw KeyError("its ssh-ed25519 key is " + whyNoEd25519Key(publicKey));
    recipient.sshKey = *wire;
    recipient.text = ssh::publicKeyLine(*wire);
    return recipient;
}

std::string withLine(const std::string& name, std::size_t line, const std::string& why) {
    return name + ", line " + std::to_string(line) + ": " + why;
}

// The file's bytes, at most kLongestKeyFile of them, in locked memory. A pipe is read too
// (as `-R <(…)` gives one).
SecureBytes readKeyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw KeyError("Cannot read \"" + path + "\": " + std::strerror(errno) + ".");
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(fd);
        throw KeyError("\"" + path + "\" is a folder, not a key file.");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SecureBytes bytes(kLongestKeyFile + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            throw KeyError("Cannot read \"" + path + "\": " + std::strerror(error) + ".");
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    ::close(fd);
    if (filled > kLongestKeyFile)
        throw KeyError(path + " is too large for a key file (more than 1 MiB)");
    return SecureBytes::copyOf(bytes.span().first(filled));
}

// Takes the plain text into locked memory, no more than the encrypted file's size.
class SecureTextSink final : public PlainSink {
public:
    explicit SecureTextSink(std::size_t room) : bytes_(room) {}
    void write(std::span<const unsigned char> text) override {
        if (text.size() > bytes_.size() - used_) throw KeyError("the identity file grew");
        std::copy(text.begin(), text.end(), bytes_.data() + used_);
        used_ += text.size();
    }
    std::span<const unsigned char> text() const { return bytes_.span().first(used_); }

private:
    SecureBytes bytes_;
    std::size_t used_ = 0;
};

Identity postQuantumIdentity(std::string_view line) {
    const auto decoded = bech32::decode(line);
    if (!decoded || decoded->humanPart != kPostQuantumIdentityPart || hasLowerCase(line))
        throw KeyError(
            "it is not a valid post-quantum age identity (AGE-SECRET-KEY-PQ-1... in upper "
            "case, checksum right)");
    if (decoded->data.size() != mlkem::xwing::kSeedSize)
        throw KeyError("it is not a valid post-quantum age identity (its key is not 32 bytes)");
    return Identity::postQuantum(decoded->data.span());
}

Identity x25519Identity(std::string_view line) {
    const auto decoded = bech32::decode(line);
    if (!decoded || decoded->humanPart != kIdentityPart || hasLowerCase(line))
        throw KeyError(
            "it is not a valid age identity (AGE-SECRET-KEY-1... in upper case, "
            "checksum right)");
    if (decoded->data.size() != kX25519KeySize)
        throw KeyError("it is not a valid age identity (its key is not 32 bytes)");
    return Identity::x25519(decoded->data.span());
}

Identities identityLines(std::string_view text, const std::string& name) {
    Identities identities;
    std::size_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty() || line.starts_with('#')) continue;
        try {
            if (line.starts_with(kPostQuantumIdentityStart)) {
                identities.push_back(postQuantumIdentity(line));
                continue;
            }
            if (line.starts_with(kPluginIdentityStart)) {
                identities.push_back(Identity::plugin(line));
                continue;
            }
            if (line.starts_with(kRecipientStart) || line.starts_with(ssh::kEd25519Type))
                throw KeyError("it is a public key (a recipient), not an identity");
            if (!line.starts_with(kIdentityStart))
                throw KeyError("it is not an age identity (AGE-SECRET-KEY-1...)");
            identities.push_back(x25519Identity(line));
        } catch (const KeyError& error) {
            throw KeyError(withLine(name, number, error.what()));
        }
    }
    if (identities.empty()) throw KeyError(name + " holds no identity");
    return identities;
}

// Asks passphrases for a protected identity file until `open` takes one, as the prompts say:
// first whether a costly try may be made (when `cost` says what one costs), then again after
// each wrong passphrase while askAgain agrees.
template <typename Opened>
Opened withPassphrase(const std::string& name, const IdentityFilePrompts& prompts,
                      const std::optional<std::string>& cost,
                      const std::function<Opened(const SecureBytes&)>& open) {
    if (cost && prompts.costlyTryAgreed && !prompts.costlyTryAgreed(name, *cost))
        throw KeyError(name + " was not opened: each passphrase tried on it takes " + *cost);
    for (;;) {
        std::optional<std::string> typed = prompts.ask ? prompts.ask(name) : std::nullopt;
        if (!typed) throw KeyError(name + " is encrypted with a passphrase, and none was given");
        const SecureBytes passphrase = SecureBytes::copyOf(*typed);
        wipe(*typed);
        try {
            return open(passphrase);
        } catch (const KeyError& error) {
            if (error.outcome() != Outcome::WrongPassphrase || !prompts.askAgain ||
                !prompts.askAgain(name))
                throw;
        }
    }
}

Identities sshIdentities(std::string_view text, const std::string& name,
                         const IdentityFilePrompts& prompts) {
    const ssh::PrivateKeyFile key(text, name, prompts.maxBcryptRounds);
    Identities identities;
    if (!key.protectedByPassphrase()) {
        identities.push_back(key.identity());
        return identities;
    }
    std::optional<std::string> cost;
    if (key.rounds() > kUsualBcryptRounds) cost = describeSeconds(key.secondsPerTry());
    identities.push_back(withPassphrase<Identity>(
        name, prompts, cost,
        [&](const SecureBytes& passphrase) { return key.open(passphrase, prompts.deriveKey); }));
    return identities;
}

// The identities of a file that is not an age file.
Identities identitiesOfKeyFile(std::span<const unsigned char> bytes, const std::string& name,
                               const IdentityFilePrompts& prompts) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string_view start = trimmed(text);
    if (start.starts_with(ssh::kPrivateKeyBegin)) return sshIdentities(start, name, prompts);
    if (start.starts_with(kPemStart)) {
        if (start.starts_with("-----BEGIN RSA PRIVATE KEY-----"))
            throw KeyError(name + " is an ssh-rsa key: Kestrelle takes ssh-ed25519 keys only");
        throw KeyError(name + " is a " + shownStart(start.substr(kPemStart.size())) +
                       " key, not an age identity or an OpenSSH Ed25519 private key");
    }
    return identityLines(text, name);
}

// The text of an identity file encrypted as `age -p` writes one, in locked memory.
SecureBytes decryptedKeyFile(std::span<const unsigned char> fileText, const std::string& name,
                             const IdentityFilePrompts& prompts) {
    const std::string_view start(reinterpret_cast<const char*>(fileText.data()),
                                 std::min(fileText.size(), kScryptLookAhead));
    std::optional<std::string> cost;
    if (const auto workFactor = scryptWorkFactorOf(start);
        workFactor && *workFactor > kUsualWorkFactor && *workFactor <= prompts.maxWorkFactor)
        cost = describeCost(scryptCost(*workFactor));
    return withPassphrase<SecureBytes>(name, prompts, cost, [&](const SecureBytes& passphrase) {
        const FileKeyOpener openKey = [&](const Header& header) {
            std::optional<SecureBytes> fileKey;
            runKeyDerivation(prompts.deriveKey, [&] {
                fileKey.emplace(unwrapFileKey(header, passphrase, prompts.maxWorkFactor));
            });
            return std::move(*fileKey);
        };
        SecureTextSink plain(fileText.size());
        try {
            BytesInput input(fileText);
            NoProgress noProgress;
            readAgeFile(input, openKey, plain, noProgress);
        } catch (const AgeError& error) {
            throw KeyError(name + " " + error.what(), error.outcome() == Outcome::WrongPassphrase
                                                          ? Outcome::WrongPassphrase
                                                          : Outcome::Failed);
        }
        return SecureBytes::copyOf(plain.text());
    });
}

}  // namespace

Recipient parseRecipient(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with(kPostQuantumRecipientStart)) return postQuantumRecipient(text);
    if (text.starts_with(kRecipientStart)) {
        // "age1NAME1…": a plugin's recipient, whose human-readable part is longer.
        if (text.rfind('1') > kRecipientStart.size() - 1) return pluginRecipient(text);
        return x25519Recipient(text);
    }
    if (isKeyLineOf(text, ssh::kEd25519Type)) return sshRecipient(text);
    if (isKeyLineOf(text, ssh::kRsaType))
        throw KeyError("it is an ssh-rsa key: Kestrelle takes ssh-ed25519 keys only");
    // Its words are not shown: a line given here by mistake may hold a secret.
    if (text.starts_with("ssh-") || text.starts_with("ecdsa-") || text.starts_with("sk-"))
        throw KeyError(
            "it is an SSH key of a kind Kestrelle does not take: it takes ssh-ed25519 "
            "keys only");
    if (text.starts_with(kIdentityStart) || text.starts_with("AGE-"))
        throw KeyError(
            "it is a secret key (an identity), not a recipient: give its public key, "
            "which kestrelle-cli keygen -y prints");
    throw KeyError("it is not an age recipient (age1...) or an ssh-ed25519 public key");
}

std::vector<Recipient> parseRecipients(std::string_view fileText, const std::string& name) {
    std::vector<Recipient> recipients;
    std::size_t number = 0;
    while (!fileText.empty()) {
        const auto end = fileText.find('\n');
        const std::string_view line = trimmed(fileText.substr(0, end));
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        ++number;
        if (line.empty() || line.starts_with('#')) continue;
        try {
            recipients.push_back(parseRecipient(line));
        } catch (const KeyError& error) {
            throw KeyError(withLine(name, number, error.what()));
        }
    }
    if (recipients.empty()) throw KeyError(name + " holds no recipient");
    return recipients;
}

std::vector<Recipient> readRecipientsFile(const std::string& path) {
    const SecureBytes bytes = readKeyFile(path);
    return parseRecipients({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, path);
}

bool mixesPostQuantumAndClassical(const std::vector<Recipient>& recipients) {
    const auto isPostQuantum = [](const Recipient& r) { return r.kind == KeyKind::PostQuantum; };
    return std::any_of(recipients.begin(), recipients.end(), isPostQuantum) &&
           !std::all_of(recipients.begin(), recipients.end(), isPostQuantum);
}

Identity::Identity(KeyKind kind, SecureBytes secret, const X25519Key& publicKey,
                   std::vector<unsigned char> sshKey)
    : kind_(kind), secret_(std::move(secret)), public_(publicKey), sshKey_(std::move(sshKey)) {}

Identity Identity::generate() {
    SecureBytes secret(kX25519KeySize);
    randombytes_buf(secret.data(), secret.size());
    return x25519(secret.span());
}

Identity Identity::generatePostQuantum() {
    requireSodium();
    SecureBytes seed(mlkem::xwing::kSeedSize);
    randombytes_buf(seed.data(), seed.size());
    return postQuantum(seed.span());
}

Identity Identity::postQuantum(std::span<const unsigned char> seed) {
    if (seed.size() != mlkem::xwing::kSeedSize)
        throw KeyError("a post-quantum secret key is a 32-byte seed");
    std::vector<unsigned char> publicKey(mlkem::xwing::kPublicKeySize);
    mlkem::xwing::publicKeyOf(seed.first<mlkem::xwing::kSeedSize>(),
                              std::span(publicKey).first<mlkem::xwing::kPublicKeySize>());
    Identity identity(KeyKind::PostQuantum, SecureBytes::copyOf(seed), X25519Key{}, {});
    identity.hybridKey_ = std::move(publicKey);
    return identity;
}

Identity Identity::x25519(std::span<const unsigned char> secret) {
    requireSodium();
    if (secret.size() != kX25519KeySize) throw KeyError("an X25519 secret key is 32 bytes");
    X25519Key publicKey{};
    crypto_scalarmult_base(publicKey.data(), secret.data());
    return Identity(KeyKind::X25519, SecureBytes::copyOf(secret), publicKey, {});
}

Identity Identity::sshEd25519(std::span<const unsigned char> seed,
                              std::span<const unsigned char> publicKey) {
    requireSodium();
    if (seed.size() != crypto_sign_SEEDBYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        throw KeyError("an Ed25519 key is a 32-byte seed and a 32-byte public key");
    SecureBytes signingKey(crypto_sign_SECRETKEYBYTES);
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> ownPublic{};
    crypto_sign_seed_keypair(ownPublic.data(), signingKey.data(), seed.data());
    if (sodium_memcmp(ownPublic.data(), publicKey.data(), ownPublic.size()) != 0)
        throw KeyError("its public key is not the one of its private key");
    SecureBytes secret(kX25519KeySize);
    crypto_sign_ed25519_sk_to_curve25519(secret.data(), signingKey.data());
    X25519Key x25519Public{};
    if (crypto_sign_ed25519_pk_to_curve25519(x25519Public.data(), ownPublic.data()) != 0)
        throw KeyError("its public key is not a point of the curve");
    return Identity(KeyKind::SshEd25519, std::move(secret), x25519Public,
                    ssh::ed25519WireKey(ownPublic));
}

Identity Identity::plugin(std::string_view text) {
    const auto decoded = bech32::decode(text);
    if (!decoded || !decoded->humanPart.starts_with(kPluginIdentityPart) ||
        !decoded->humanPart.ends_with('-') ||
        std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        throw KeyError(
            "it is not a valid age plugin identity (AGE-PLUGIN-NAME-1... in upper case, "
            "checksum right)");
    const std::string_view part = decoded->humanPart;
    const std::string name(
        part.substr(kPluginIdentityPart.size(), part.size() - kPluginIdentityPart.size() - 1));
    if (!isPluginName(name)) throw KeyError(std::string(kPluginNameRefusal));
    Identity identity(KeyKind::Plugin, SecureBytes::copyOf(text), {}, {});
    identity.pluginName_ = name;
    return identity;
}

Recipient Identity::recipient() const {
    if (kind_ == KeyKind::Plugin)
        throw KeyError("the identity of the plugin " + pluginProgramName(pluginName_) +
                       " does not tell its recipient: the plugin's own program prints it");
    Recipient recipient;
    recipient.kind = kind_;
    recipient.x25519 = public_;
    recipient.sshKey = sshKey_;
    recipient.hybridKey = hybridKey_;
    switch (kind_) {
        case KeyKind::X25519:
            recipient.text = bech32::encode(kRecipientPart, public_);
            break;
        case KeyKind::SshEd25519:
            recipient.text = ssh::publicKeyLine(sshKey_);
            break;
        case KeyKind::PostQuantum:
            recipient.text = bech32::encode(kPostQuantumRecipientPart, hybridKey_);
            break;
        case KeyKind::Plugin:
            break;  // refused above
    }
    return recipient;
}

SecureBytes Identity::secretKeyText() const {
    if (kind_ != KeyKind::X25519 && kind_ != KeyKind::PostQuantum)
        throw KeyError("only an age X25519 or post-quantum identity has age secret key text");
    std::string text = bech32::encode(
        kind_ == KeyKind::PostQuantum ? kPostQuantumIdentityPart : kIdentityPart, secret_.span());
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    SecureBytes secure = SecureBytes::copyOf(text);
    wipe(text);
    return secure;
}

SecureBytes identityFileText(const Identity& identity, std::string_view createdTime) {
    const std::string comments = "# created: " + std::string(createdTime) +
                                 "\n# public key: " + identity.recipient().text + "\n";
    const SecureBytes key = identity.secretKeyText();
    SecureBytes text(comments.size() + key.size() + 1);
    std::copy(comments.begin(), comments.end(), text.data());
    std::copy_n(key.data(), key.size(), text.data() + comments.size());
    text.data()[text.size() - 1] = '\n';
    return text;
}

Identities parseIdentities(std::span<const unsigned char> fileText, const std::string& name,
                           const IdentityFilePrompts& prompts) {
    if (!looksLikeAgeFile(fileText)) return identitiesOfKeyFile(fileText, name, prompts);
    const SecureBytes plain = decryptedKeyFile(fileText, name, prompts);
    if (looksLikeAgeFile(plain.span()))
        throw KeyError(name + " is encrypted twice, which no identity file is");
    return identitiesOfKeyFile(plain.span(), name, prompts);
}

Identities readIdentityFile(const std::string& path, const IdentityFilePrompts& prompts) {
    const SecureBytes bytes = readKeyFile(path);
    return parseIdentities(bytes.span(), path, prompts);
}

}  // namespace kestrelle::age
