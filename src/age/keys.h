// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "age/age_files.h"
#include "age/bcrypt_cost.h"
#include "age/secure_bytes.h"
#include "files/files.h"

// age's keys: X25519 recipients ("age1…") and identities ("AGE-SECRET-KEY-1…"), the
// post-quantum hybrid ones (X-Wing: "age1pq1…" and "AGE-SECRET-KEY-PQ-1…"), SSH Ed25519 keys
// (an "ssh-ed25519 AAAA…" line as a recipient, an OpenSSH private key as an identity), and the
// keys of age plugins ("age1NAME1…", "AGE-PLUGIN-NAME-1…"), as the standard age tool reads and
// writes them. Secrets stay in locked memory and are never part of a message.
namespace kestrelle::age {

inline constexpr std::size_t kX25519KeySize = 32;
using X25519Key = std::array<unsigned char, kX25519KeySize>;

// A key, a key file or a line refused, saying why in words for a person. Its outcome is
// WrongPassphrase for an identity file whose passphrase does not open it, Failed otherwise.
class KeyError : public std::runtime_error {
public:
    explicit KeyError(const std::string& why, Outcome outcome = Outcome::Failed)
        : std::runtime_error(why), outcome_(outcome) {}
    Outcome outcome() const { return outcome_; }

private:
    Outcome outcome_;
};

// Why a file is not made for post-quantum and classical recipients at once, as age 1.3 refuses
// it too: the classical stanza would open the file to whoever breaks X25519 one day.
inline constexpr std::string_view kMixedRecipientsRefusal =
    "post-quantum recipients (age1pq1...) cannot be mixed with classical ones (age1..., "
    "ssh-ed25519): a classical stanza beside theirs would let a future quantum computer open "
    "the file all the same. Encrypt for post-quantum recipients only, or for classical ones "
    "only";

enum class KeyKind {
    X25519,
    SshEd25519,
    PostQuantum,
    Plugin,  // only the plugin's own program wraps and unwraps for it (plugin_keys.h)
};

// Whom a file key is wrapped for.
struct Recipient {
    KeyKind kind = KeyKind::X25519;
    X25519Key x25519{};                    // the X25519 public key the stanza is made for
    std::vector<unsigned char> sshKey;     // SshEd25519: the public key in SSH's wire form
    std::vector<unsigned char> hybridKey;  // PostQuantum: the 1216-byte X-Wing public key
    // Canonical: "age1…", "age1pq1…", or "ssh-ed25519 AAAA…" without its comment.
    std::string text;
    std::string pluginName;  // Plugin: the NAME of "age1NAME1…", in lower case
};

// One recipient, as `age -r` takes it: "age1…" (a plugin's "age1NAME1…" too), "age1pq1…" or
// "ssh-ed25519 AAAA… [comment]". Throws KeyError saying why another is refused (ssh-rsa, a
// plugin name that could be no program's, a secret key…).
Recipient parseRecipient(std::string_view text);
// A recipients file, as `age -R` takes it: one recipient a line, "#" comments and blank lines;
// at least one recipient. `name` names it in the reasons, with the line.
std::vector<Recipient> parseRecipients(std::string_view fileText, const std::string& name);
// Far more than any key file needs; keeps a wrong file from being read whole into memory.
inline constexpr std::size_t kLongestKeyFile = 1024 * 1024;
// A regular file or a pipe, of at most kLongestKeyFile bytes.
std::vector<Recipient> readRecipientsFile(const std::string& path);
// True when post-quantum recipients stand beside classical ones, which no file may be made for
// (kMixedRecipientsRefusal says why).
bool mixesPostQuantumAndClassical(const std::vector<Recipient>& recipients);

// A secret key that opens the stanzas made for its recipient.
class Identity {
public:
    // A fresh X25519 identity, from the system's random numbers.
    static Identity generate();
    // A fresh post-quantum identity (a random X-Wing seed).
    static Identity generatePostQuantum();
    // From the 32-byte seed of an X-Wing key.
    static Identity postQuantum(std::span<const unsigned char> seed);
    // From the 32 bytes of an X25519 secret key.
    static Identity x25519(std::span<const unsigned char> secret);
    // From the 32-byte seed of an Ed25519 key; throws KeyError unless publicKey is its own.
    static Identity sshEd25519(std::span<const unsigned char> seed,
                               std::span<const unsigned char> publicKey);
    // From a plugin's identity, "AGE-PLUGIN-NAME-1…"; throws KeyError unless it is one.
    static Identity plugin(std::string_view text);

    KeyKind kind() const { return kind_; }
    // The recipient whose stanzas it opens. A plugin's identity does not tell it (its program
    // prints it): throws KeyError.
    Recipient recipient() const;
    // For an age identity: "AGE-SECRET-KEY-1…" or "AGE-SECRET-KEY-PQ-1…", in locked memory.
    SecureBytes secretKeyText() const;

    // The X25519 secret key, or a post-quantum identity's X-Wing seed, in locked memory; for a
    // plugin's identity, its text.
    const SecureBytes& secret() const { return secret_; }
    // PostQuantum: its X-Wing public key (the X25519 key publicKey() gives is then unused).
    const std::vector<unsigned char>& hybridKey() const { return hybridKey_; }
    // Plugin: the NAME of "AGE-PLUGIN-NAME-1…", in lower case.
    const std::string& pluginName() const { return pluginName_; }
    const X25519Key& publicKey() const { return public_; }
    const std::vector<unsigned char>& sshKey() const { return sshKey_; }

private:
    Identity(KeyKind kind, SecureBytes secret, const X25519Key& publicKey,
             std::vector<unsigned char> sshKey);

    KeyKind kind_;
    SecureBytes secret_;
    X25519Key public_;
    std::vector<unsigned char> sshKey_;
    std::vector<unsigned char> hybridKey_;
    std::string pluginName_;
};

using Identities = std::vector<Identity>;

// An identity file as `age-keygen` writes it: "# created: <time>", "# public key: age1…", then
// the secret key, each line ending in LF.
SecureBytes identityFileText(const Identity& identity, std::string_view createdTime);

// Asks the passphrase of an identity file that is protected by one: an age file (as `age -p`
// writes one), or an OpenSSH private key; empty when none can be had. The caller wipes what it
// gave.
using PassphraseAsker = std::function<std::optional<std::string>(const std::string& name)>;
// Asked before the first passphrase is tried on an identity file where one try costs far more
// than usual, with that cost in words ("about 27 seconds"); false gives the file up.
using CostlyTryAsker = std::function<bool(const std::string& name, const std::string& cost)>;
// Told that the passphrase typed does not open the identity file; true asks it again.
using WrongPassphraseTeller = std::function<bool(const std::string& name)>;

// How the passphrase of a protected identity file is had, and where its work runs.
struct IdentityFilePrompts {
    IdentityFilePrompts() = default;
    // The passphrase alone: a costly try is made unasked, a wrong passphrase refuses the file,
    // and the work runs on this thread. Implicit, from any asker, for the callers that need no
    // more.
    template <std::convertible_to<PassphraseAsker> Asker>
    IdentityFilePrompts(Asker asker) : ask(std::move(asker)) {}

    PassphraseAsker ask;
    CostlyTryAsker costlyTryAgreed;  // empty: the try is made
    WrongPassphraseTeller askAgain;  // empty: a wrong passphrase refuses the file
    KeyDerivation deriveKey;         // scrypt and bcrypt_pbkdf run as it says
    // A file that asks for more work than this is refused before any.
    int maxWorkFactor = kMaxReadWorkFactor;
    std::uint32_t maxBcryptRounds = kMaxBcryptRounds;
};

// The identities of an identity file, as `age -i` takes it: "AGE-SECRET-KEY-1…",
// "AGE-SECRET-KEY-PQ-1…" and "AGE-PLUGIN-NAME-1…" lines with "#" comments and blank lines; an
// OpenSSH Ed25519 private key, protected by a passphrase (aes256-ctr, aes256-gcm@openssh.com or
// chacha20-poly1305@openssh.com under bcrypt_pbkdf, as ssh-keygen writes it) or not; or an age
// file encrypted with a passphrase that holds either. Throws KeyError saying why another is
// refused, naming the file and the line: WrongPassphrase when the passphrase does not open it.
Identities parseIdentities(std::span<const unsigned char> fileText, const std::string& name,
                           const IdentityFilePrompts& prompts);
Identities readIdentityFile(const std::string& path, const IdentityFilePrompts& prompts);

}  // namespace kestrelle::age
