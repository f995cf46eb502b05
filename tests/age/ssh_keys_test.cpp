// SPDX-License-Identifier: MIT
// OpenSSH private keys protected by a passphrase, as ssh-keygen writes them (made at run time,
// with few bcrypt_pbkdf rounds to keep the tests fast) under each cipher it offers: each opens
// with its passphrase to the identity of its public key, a wrong one is refused or asked again
// as the caller says, and a costly key is asked about first. Damaged and hostile key files are
// refused with their reason, and one that asks for too many rounds before any work.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "age/base64.h"
#include "age/keys.h"
#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

const std::string kSshKeygen = KESTRELLE_SSH_KEYGEN_PROGRAM;
constexpr std::string_view kKeyPassphrase = "correct horse";
constexpr int kFewRounds = 2;
constexpr std::string_view kBegin = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
constexpr std::string_view kEnd = "-----END OPENSSH PRIVATE KEY-----\n";

const std::vector<std::string> kCiphers = {"aes256-ctr", "aes256-cbc", "aes256-gcm@openssh.com",
                                           "chacha20-poly1305@openssh.com"};

struct MadeKey {
    std::string privateKey;
    std::string publicLine;  // without its comment
};

// A new ssh-ed25519 key made by ssh-keygen, protected by kKeyPassphrase under the cipher.
MadeKey sshKeygen(const TempFolder& folder, const std::string& cipher, int rounds = kFewRounds) {
    static int made = 0;
    const std::string path = folder.path("id_" + std::to_string(++made));
    const std::string command = kSshKeygen + " -q -t ed25519 -C test -N '" +
                                std::string(kKeyPassphrase) + "' -Z " + cipher + " -a " +
                                std::to_string(rounds) + " -f '" + path + "' </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string line = readFile(path + ".pub");
    return {readFile(path), line.substr(0, line.rfind(' '))};
}

PassphraseAsker giving(std::string passphrase, int* asked = nullptr) {
    return [passphrase, asked](const std::string&) {
        if (asked) ++*asked;
        return std::optional<std::string>(passphrase);
    };
}

// The outcome and reason of reading the key; Completed when it gives an identity.
struct Read {
    Outcome outcome = Outcome::Completed;
    std::string reason;
};

Read readKey(const std::string& text, const IdentityFilePrompts& prompts) {
    try {
        const Identities identities = parseIdentities(bytesOf(text), "id", prompts);
        EXPECT_EQ(identities.size(), 1u);
        return {};
    } catch (const KeyError& error) {
        return {error.outcome(), error.what()};
    }
}

// The fields of an OpenSSH private key file (PROTOCOL.key), to be put together again changed.
struct KeyFileParts {
    std::string cipher;
    std::string kdf;
    std::string salt;
    std::uint32_t rounds = 0;
    std::uint32_t keys = 1;
    std::string publicKey;
    std::string section;
    std::string tag;  // what follows the section: an authenticated cipher's tag

    static KeyFileParts of(const std::string& text) {
        std::string encoded;
        for (const char c : text.substr(kBegin.size(), text.size() - kBegin.size() - kEnd.size()))
            if (c != '\n') encoded += c;
        const auto bytes = decodeBase64(encoded, Padding::Required);
        EXPECT_TRUE(bytes.has_value());
        std::string_view rest(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        rest.remove_prefix(std::string_view("openssh-key-v1").size() + 1);
        KeyFileParts parts;
        parts.cipher = string(rest);
        parts.kdf = string(rest);
        std::string_view options = string(rest);
        if (!options.empty()) {
            parts.salt = string(options);
            parts.rounds = number(options);
        }
        number(rest);  // one key
        parts.publicKey = string(rest);
        parts.section = string(rest);
        parts.tag = rest;
        return parts;
    }

    std::string text() const {
        std::string bytes("openssh-key-v1\0", 15);
        putString(bytes, cipher);
        putString(bytes, kdf);
        std::string options;
        if (kdf == "bcrypt") {
            putString(options, salt);
            putNumber(options, rounds);
        }
        putString(bytes, options);
        putNumber(bytes, keys);
        putString(bytes, publicKey);
        putString(bytes, section);
        bytes += tag;
        const std::string encoded = encodeBase64(bytesOf(bytes), Padding::Required);
        std::string text(kBegin);
        for (std::size_t at = 0; at < encoded.size(); at += 70)
            text += encoded.substr(at, 70) + "\n";
        return text + std::string(kEnd);
    }

private:
    static std::uint32_t number(std::string_view& rest) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(rest[i]);
        rest.remove_prefix(4);
        return value;
    }
    static std::string_view string(std::string_view& rest) {
        const std::uint32_t size = number(rest);
        const std::string_view value = rest.substr(0, size);
        rest.remove_prefix(size);
        return value;
    }
    static void putNumber(std::string& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
    }
    static void putString(std::string& out, std::string_view value) {
        putNumber(out, static_cast<std::uint32_t>(value.size()));
        out += value;
    }
};

class SshKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(kSshKeygen.empty())
            << "ssh-keygen is missing: install Debian's openssh-client (make.sh does)";
    }
    TempFolder folder;
};

TEST_F(SshKeyTest, EachCipherOpensWithItsPassphraseToItsPublicKey) {
    for (const std::string& cipher : kCiphers) {
        SCOPED_TRACE(cipher);
        const MadeKey key = sshKeygen(folder, cipher);
        int asked = 0;
        const Identities identities = parseIdentities(bytesOf(key.privateKey), "id",
                                                      giving(std::string(kKeyPassphrase), &asked));
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(identities.size(), 1u);
        EXPECT_EQ(identities.front().kind(), KeyKind::SshEd25519);
        EXPECT_EQ(identities.front().recipient().text, key.publicLine);

        const Read wrong = readKey(key.privateKey, giving("correct horse "));
        EXPECT_EQ(wrong.outcome, Outcome::WrongPassphrase) << wrong.reason;
        EXPECT_NE(wrong.reason.find("passphrase does not open"), std::string::npos) << wrong.reason;
        const Read none = readKey(key.privateKey, {});
        EXPECT_EQ(none.outcome, Outcome::Failed);
        EXPECT_EQ(none.reason, "id is encrypted with a passphrase, and none was given");
    }
}

TEST_F(SshKeyTest, AWrongPassphraseIsToldAndAskedAgainWhileTheCallerWants) {
    const MadeKey key = sshKeygen(folder, "aes256-ctr");
    std::vector<std::string> typed = {"wrong", "also wrong", std::string(kKeyPassphrase)};
    IdentityFilePrompts prompts([&](const std::string&) {
        std::optional<std::string> next(typed.front());
        typed.erase(typed.begin());
        return next;
    });
    int told = 0;
    prompts.askAgain = [&](const std::string& name) {
        EXPECT_EQ(name, "id");
        return ++told < 5;
    };
    int derived = 0;
    prompts.deriveKey = [&](const std::function<void()>& derive) {
        ++derived;
        derive();
    };
    EXPECT_EQ(readKey(key.privateKey, prompts).outcome, Outcome::Completed);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(derived, 3) << "each try's bcrypt_pbkdf runs where the caller says";

    // Given up after the first: the wrong passphrase refuses the key.
    typed = {"wrong", std::string(kKeyPassphrase)};
    prompts.askAgain = [](const std::string&) { return false; };
    EXPECT_EQ(readKey(key.privateKey, prompts).outcome, Outcome::WrongPassphrase);
}

TEST_F(SshKeyTest, ManyRoundsAreAskedAboutFirstAndTooManyRefusedBeforeAnyWork) {
    KeyFileParts parts = KeyFileParts::of(sshKeygen(folder, "aes256-ctr").privateKey);
    int asked = 0;
    IdentityFilePrompts prompts([&](const std::string&) {
        ++asked;
        return std::optional<std::string>();  // cancelled: no work is done
    });
    std::vector<std::string> costs;
    bool agree = false;
    prompts.costlyTryAgreed = [&](const std::string& name, const std::string& cost) {
        EXPECT_EQ(name, "id");
        costs.push_back(cost);
        return agree;
    };
    prompts.deriveKey = [](const std::function<void()>&) { ADD_FAILURE() << "work was done"; };

    parts.rounds = kUsualBcryptRounds;
    readKey(parts.text(), prompts);
    EXPECT_TRUE(costs.empty()) << "the usual rounds are not asked about";
    EXPECT_EQ(asked, 1);

    parts.rounds = 2 * kUsualBcryptRounds;
    Read read = readKey(parts.text(), prompts);
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs.front(), "about 3 seconds");
    EXPECT_EQ(asked, 1) << "declined: no passphrase asked";
    EXPECT_EQ(read.reason, "id was not opened: each passphrase tried on it takes about 3 seconds");
    agree = true;
    readKey(parts.text(), prompts);
    EXPECT_EQ(asked, 2) << "agreed: the passphrase is asked";

    for (const std::uint32_t rounds : {kMaxBcryptRounds + 1, std::uint32_t{0xffffffff}}) {
        parts.rounds = rounds;
        read = readKey(parts.text(), prompts);
        EXPECT_EQ(read.outcome, Outcome::Failed);
        EXPECT_EQ(read.reason, "id asks for " + std::to_string(rounds) +
                                   " rounds of bcrypt_pbkdf for each passphrase tried, far more "
                                   "than a key needs: Kestrelle takes at most 4096");
    }
    EXPECT_EQ(costs.size(), 2u);
    EXPECT_EQ(asked, 2);
}

// Changes a key file the way damage or a hostile writer would.
struct Damage {
    const char* name;
    void (*change)(KeyFileParts&);
    Outcome outcome;
    const char* reason;
};

TEST_F(SshKeyTest, DamagedAndHostileKeysAreRefusedWithTheirReason) {
    const std::string damaged = "id is a damaged OpenSSH private key";
    const Damage damages[] = {
        // Without a tag, a changed check number reads as under a wrong passphrase, as OpenSSH
        // reads it.
        {"a check number changed", [](KeyFileParts& p) { p.section[0] ^= 1; },
         Outcome::WrongPassphrase, "the passphrase does not open the OpenSSH private key id"},
        {"the padding changed", [](KeyFileParts& p) { p.section.back() ^= 1; }, Outcome::Failed,
         "id is a damaged OpenSSH private key"},
        {"the section cut short of a block", [](KeyFileParts& p) { p.section.pop_back(); },
         Outcome::Failed, "id is a damaged OpenSSH private key"},
        {"the section cut by a block",
         [](KeyFileParts& p) { p.section.resize(p.section.size() - 16); }, Outcome::Failed,
         "id is a damaged OpenSSH private key"},
        {"bytes after the section", [](KeyFileParts& p) { p.tag = "more"; }, Outcome::Failed,
         "id is a damaged OpenSSH private key"},
        {"no salt", [](KeyFileParts& p) { p.salt.clear(); }, Outcome::Failed,
         "id is a damaged OpenSSH private key"},
        {"no rounds", [](KeyFileParts& p) { p.rounds = 0; }, Outcome::Failed,
         "id is a damaged OpenSSH private key"},
        {"another cipher", [](KeyFileParts& p) { p.cipher = "aes128-cbc"; }, Outcome::Failed,
         "id is protected by the cipher \"aes128-cbc\", which Kestrelle does not know (it knows "
         "aes256-ctr, aes256-cbc, aes256-gcm@openssh.com and chacha20-poly1305@openssh.com)"},
        {"a cipher named in control characters", [](KeyFileParts& p) { p.cipher = "\n\x1b[2J"; },
         Outcome::Failed,
         "id is protected by the cipher that is not shown, which Kestrelle does not know (it "
         "knows aes256-ctr, aes256-cbc, aes256-gcm@openssh.com and "
         "chacha20-poly1305@openssh.com)"},
        // nkeys 0 was told as "holds several SSH keys".
        {"no key", [](KeyFileParts& p) { p.keys = 0; }, Outcome::Failed, "id holds no key"},
        {"two keys", [](KeyFileParts& p) { p.keys = 2; }, Outcome::Failed,
         "id holds several SSH keys; Kestrelle takes a file of one"},
        {"another key derivation", [](KeyFileParts& p) { p.kdf = "scrypt"; }, Outcome::Failed,
         "id is protected through the key derivation \"scrypt\", which Kestrelle does not know "
         "(it knows bcrypt)"},
    };
    const std::string text = sshKeygen(folder, "aes256-ctr").privateKey;
    ASSERT_EQ(KeyFileParts::of(text).text(), text) << "the parts put together again";
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        KeyFileParts parts = KeyFileParts::of(text);
        damage.change(parts);
        const Read read = readKey(parts.text(), giving(std::string(kKeyPassphrase)));
        EXPECT_EQ(read.outcome, damage.outcome);
        EXPECT_EQ(read.reason, damage.reason);
    }
    // A line after the END line, such as a note, is not damage: it is said as what it is.
    const Read noted = readKey(text + "\nmy laptop's key\n", giving(std::string(kKeyPassphrase)));
    EXPECT_EQ(noted.reason,
              "id has more after the key's END line: Kestrelle takes a file of the key alone");
    // The text cut anywhere is refused, never read past its end.
    for (std::size_t cut = kBegin.size(); cut < text.size() - kEnd.size(); cut += 37) {
        const Read read =
            readKey(text.substr(0, cut) + std::string(kEnd), giving(std::string(kKeyPassphrase)));
        EXPECT_NE(read.outcome, Outcome::Completed) << cut;
    }
}

TEST_F(SshKeyTest, AnAuthenticatedCipherRefusesAChangedSectionOrTag) {
    for (const std::string& cipher : {kCiphers[2], kCiphers[3]}) {
        SCOPED_TRACE(cipher);
        const KeyFileParts made = KeyFileParts::of(sshKeygen(folder, cipher).privateKey);
        EXPECT_EQ(made.tag.size(), 16u);
        for (const auto change : {+[](KeyFileParts& p) { p.section.back() ^= 1; },
                                  +[](KeyFileParts& p) { p.tag[3] ^= 1; }}) {
            KeyFileParts parts = made;
            change(parts);
            EXPECT_EQ(readKey(parts.text(), giving(std::string(kKeyPassphrase))).outcome,
                      Outcome::WrongPassphrase);
        }
        KeyFileParts untagged = made;
        untagged.tag.clear();
        EXPECT_EQ(readKey(untagged.text(), giving(std::string(kKeyPassphrase))).reason,
                  "id is a damaged OpenSSH private key");
    }
}

}  // namespace
}  // namespace kestrelle::age::testing
