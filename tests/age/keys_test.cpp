// SPDX-License-Identifier: MIT
// age's keys: identities made, written and read back; recipients and identity files read as the
// standard tools write them, the refused kinds refused with their reasons; files encrypted for
// several recipients, binary and armored, opened by each identity and by no other.
#include <sodium.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "age/base64.h"
#include "age/bech32.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "age/plugin_keys.h"
#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

namespace fs = std::filesystem;

fs::path keysFolder() {
    return fs::path(KESTRELLE_AGE_KEYS);
}

std::string textOf(const SecureBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The reason a recipient is refused; empty when it is taken.
std::string recipientRefusal(std::string_view text) {
    try {
        parseRecipient(text);
        return {};
    } catch (const KeyError& error) {
        return error.what();
    }
}

std::string identitiesRefusal(std::string_view text, const PassphraseAsker& ask = {}) {
    try {
        parseIdentities(bytesOf(text), "key.txt", ask);
        return {};
    } catch (const KeyError& error) {
        return error.what();
    }
}

TEST(Identity, IsWrittenAsAgeKeygenWritesItAndReadBack) {
    const Identity identity = Identity::generate();
    const std::string recipient = identity.recipient().text;
    EXPECT_TRUE(recipient.starts_with("age1")) << recipient;
    EXPECT_EQ(recipient.size(), 62u);
    const std::string file = textOf(identityFileText(identity, "2024-05-01T09:30:00+02:00"));
    const std::string secret = textOf(identity.secretKeyText());
    EXPECT_TRUE(secret.starts_with("AGE-SECRET-KEY-1")) << "a secret key";
    EXPECT_EQ(secret.size(), 74u);
    EXPECT_EQ(file, "# created: 2024-05-01T09:30:00+02:00\n# public key: " + recipient + "\n" +
                        secret + "\n");

    const Identities back = parseIdentities(bytesOf(file), "key.txt", {});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.front().recipient().text, recipient);
    EXPECT_EQ(parseRecipient(recipient).text, recipient);
    EXPECT_NE(Identity::generate().recipient().text, recipient);
}

TEST(Identity, APostQuantumOneIsWrittenAsAgeKeygenPqWritesItAndReadBack) {
    const Identity identity = Identity::generatePostQuantum();
    EXPECT_EQ(identity.kind(), KeyKind::PostQuantum);
    const std::string recipient = identity.recipient().text;
    EXPECT_TRUE(recipient.starts_with("age1pq1")) << recipient.substr(0, 20);
    EXPECT_EQ(recipient.size(), 1959u);  // 1216 bytes in Bech32, past BIP 173's 90 characters
    const std::string secret = textOf(identity.secretKeyText());
    EXPECT_TRUE(secret.starts_with("AGE-SECRET-KEY-PQ-1")) << "a secret key";
    EXPECT_EQ(secret.size(), 77u);
    const std::string file = textOf(identityFileText(identity, "2026-01-05T03:00:00Z"));
    EXPECT_EQ(file,
              "# created: 2026-01-05T03:00:00Z\n# public key: " + recipient + "\n" + secret + "\n");

    const Identities back = parseIdentities(bytesOf(file), "key.txt", {});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.front().kind(), KeyKind::PostQuantum);
    EXPECT_EQ(back.front().recipient().text, recipient);
    const Recipient parsed = parseRecipient(recipient);
    EXPECT_EQ(parsed.kind, KeyKind::PostQuantum);
    EXPECT_EQ(parsed.text, recipient);
    EXPECT_NE(Identity::generatePostQuantum().recipient().text, recipient);
}

TEST(Identity, APostQuantumOneGivesTheRecipientTheAgeSpecificationShows) {
    const std::string identity = readFile(keysFolder() / "hybrid_identity.txt");
    const std::string recipient = readFile(keysFolder() / "hybrid_recipient.txt");
    const Identities parsed = parseIdentities(bytesOf(identity), "hybrid_identity.txt", {});
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed.front().recipient().text + "\n", recipient);
    EXPECT_EQ(textOf(parsed.front().secretKeyText()) + "\n", identity);
}

TEST(Recipients, AreReadWithTheirCommentsAndBlankLines) {
    const Identity first = Identity::generate();
    const Identity second = Identity::generate();
    const std::string sshLine = readFile(keysFolder() / "id_ed25519.pub");
    const std::string file = "# the team\r\n\r\n" + first.recipient().text + "\r\n  " +
                             second.recipient().text + "  \n\n" + sshLine;
    const std::vector<Recipient> recipients = parseRecipients(file, "team.txt");
    ASSERT_EQ(recipients.size(), 3u);
    EXPECT_EQ(recipients[0].text, first.recipient().text);
    EXPECT_EQ(recipients[1].text, second.recipient().text);
    EXPECT_EQ(recipients[2].kind, KeyKind::SshEd25519);
    // Without its comment.
    EXPECT_EQ(recipients[2].text + " kestrelle test key\n", sshLine);
}

// An ssh-ed25519 public key line for the 32 bytes of an Ed25519 point.
std::string sshKeyLine(const std::array<unsigned char, 32>& point) {
    std::vector<unsigned char> wire;
    const auto putString = [&wire](std::span<const unsigned char> bytes) {
        const auto length = static_cast<std::uint32_t>(bytes.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            wire.push_back(static_cast<unsigned char>(length >> shift));
        wire.insert(wire.end(), bytes.begin(), bytes.end());
    };
    putString(bytesOf(std::string_view("ssh-ed25519")));
    putString(point);
    return "ssh-ed25519 " + encodeBase64(wire, Padding::Required);
}

// "not a point of the curve" was said of every key libsodium takes for no X25519 key.
TEST(Recipients, AnSshKeyThatIsNoKeySaysWhatItIsInstead) {
    std::array<unsigned char, 32> neutral{1};  // order 1
    std::array<unsigned char, 32> orderTwo{};  // y = -1
    orderTwo.fill(0xff);
    orderTwo.front() = 0xec;
    orderTwo.back() = 0x7f;
    std::array<unsigned char, 32> base{};  // the generator, of the keys' prime order
    base.fill(0x66);
    base.front() = 0x58;
    std::array<unsigned char, 32> mixed{};
    ASSERT_EQ(crypto_core_ed25519_add(mixed.data(), base.data(), orderTwo.data()), 0);
    std::array<unsigned char, 32> offTheCurve{2};  // y = 2 has no x on it
    ASSERT_EQ(crypto_core_ed25519_is_valid_point(offTheCurve.data()), 0);
    const struct {
        std::array<unsigned char, 32> point;
        const char* says;
    } rows[] = {
        {neutral, "its ssh-ed25519 key is a point of low order"},
        {orderTwo, "its ssh-ed25519 key is a point of low order"},
        {mixed, "its ssh-ed25519 key is a point outside the group of the curve's keys"},
        {offTheCurve, "its ssh-ed25519 key is not a point of the curve"},
    };
    for (const auto& row : rows) EXPECT_EQ(recipientRefusal(sshKeyLine(row.point)), row.says);
    EXPECT_EQ(recipientRefusal(sshKeyLine(base)), "");
}

TEST(Recipients, OthersAreRefusedWithTheirReason) {
    const std::string good = Identity::generate().recipient().text;
    std::string badChecksum = good;
    badChecksum.back() = badChecksum.back() == 'q' ? 'p' : 'q';
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string secret = textOf(Identity::generate().secretKeyText());

    EXPECT_NE(recipientRefusal(badChecksum).find("checksum"), std::string::npos);
    EXPECT_NE(recipientRefusal(upper).find("not an age recipient"), std::string::npos)
        << recipientRefusal(upper);
    EXPECT_NE(recipientRefusal(readFile(keysFolder() / "id_rsa.pub")).find("ssh-rsa"),
              std::string::npos);
    EXPECT_NE(recipientRefusal("age1pq1" + good.substr(4)).find("not a valid post-quantum"),
              std::string::npos);
    EXPECT_NE(recipientRefusal("age1yubikey1qwe5nps2l8ykypdu4enjrqzzjpyxgq9eqclmh2lvqnkqj6jhlyaj")
                  .find("not a valid age plugin recipient"),
              std::string::npos);
    EXPECT_NE(recipientRefusal("ecdsa-sha2-nistp256 AAAAE2VjZHNh").find("ssh-ed25519"),
              std::string::npos);
    // A secret key given as a recipient is refused without being shown.
    const std::string refusal = recipientRefusal(secret);
    EXPECT_NE(refusal.find("secret key"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find(secret.substr(16, 10)), std::string::npos) << refusal;

    EXPECT_NE(recipientRefusal("ssh-ed25519 AAAAC3NzaC1lZDI1NTE5").find("ssh-ed25519"),
              std::string::npos);
    try {
        parseRecipients("# nobody\n\n" + good + "\nage1nonsense\n", "team.txt");
        ADD_FAILURE() << "a bad line was taken";
    } catch (const KeyError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("team.txt, line 4: ")) << error.what();
    }
    try {
        parseRecipients("# nobody\n\n", "team.txt");
        ADD_FAILURE() << "a file without a recipient was taken";
    } catch (const KeyError& error) {
        EXPECT_EQ(std::string(error.what()), "team.txt holds no recipient");
    }
}

TEST(PluginKeys, AreTakenByTheirPluginsNameInLowerCase) {
    const std::vector<unsigned char> data(32, 9);
    const Recipient recipient = parseRecipient(bech32::encode("age1fido2-hmac", data));
    EXPECT_EQ(recipient.kind, KeyKind::Plugin);
    EXPECT_EQ(recipient.pluginName, "fido2-hmac");
    EXPECT_EQ(pluginProgramName(recipient.pluginName), "age-plugin-fido2-hmac");

    std::string identityText = bech32::encode("age-plugin-fido2-hmac-", data);
    for (char& c : identityText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const Identities identities =
        parseIdentities(bytesOf("# a hardware key\n" + identityText + "\n" +
                                textOf(Identity::generate().secretKeyText())),
                        "key.txt", {});
    ASSERT_EQ(identities.size(), 2u);
    EXPECT_EQ(identities[0].kind(), KeyKind::Plugin);
    EXPECT_EQ(identities[0].pluginName(), "fido2-hmac");
    EXPECT_EQ(textOf(identities[0].secret()), identityText);
    EXPECT_THROW(identities[0].recipient(), KeyError) << "only its program knows its recipient";
}

TEST(PluginKeys, ANameThatCouldBeAPathIsRefused) {
    const std::vector<unsigned char> data(32, 9);
    for (const std::string name : {"../../bin/sh", "a/b", "$(id)", "a=b"}) {
        SCOPED_TRACE(name);
        // Bech32 takes any printable ASCII in its human-readable part.
        const std::string refusal = recipientRefusal(bech32::encode("age1" + name, data));
        EXPECT_NE(refusal.find("no plugin's program is named with"), std::string::npos) << refusal;
        std::string identity = bech32::encode("age-plugin-" + name + "-", data);
        for (char& c : identity) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(identitiesRefusal(identity).find("no plugin's program is named with"),
                  std::string::npos);
    }
    EXPECT_TRUE(isPluginName("yubikey"));
    EXPECT_TRUE(isPluginName("se.v2+x_y-z"));
    EXPECT_FALSE(isPluginName(""));
    EXPECT_FALSE(isPluginName("a/b"));
}

TEST(PluginKeys, AFileForOnesWithoutPluginsToRunIsRefusedWithTheReason) {
    const TempFolder folder;
    folder.write("letter", "text");
    const std::vector<unsigned char> data(32, 9);
    NoProgress progress;
    const Result result = encryptFile(
        folder.path("letter"), {parseRecipient(bech32::encode("age1yubikey", data))}, progress);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_NE(result.reason.find("age-plugin-yubikey"), std::string::npos) << result.reason;
    EXPECT_FALSE(folder.exists("letter.age"));
}

TEST(Identities, AFileHoldsSeveralWithCommentsAndBlankLines) {
    const Identity first = Identity::generate();
    const Identity second = Identity::generate();
    const std::string file = "# mine\n" + textOf(first.secretKeyText()) + "\r\n\n   \n# old\n" +
                             textOf(second.secretKeyText());
    const Identities identities = parseIdentities(bytesOf(file), "key.txt", {});
    ASSERT_EQ(identities.size(), 2u);
    EXPECT_EQ(identities[0].recipient().text, first.recipient().text);
    EXPECT_EQ(identities[1].recipient().text, second.recipient().text);
}

TEST(Identities, OthersAreRefusedWithTheirReasonAndLine) {
    const std::string secret = textOf(Identity::generate().secretKeyText());
    EXPECT_EQ(identitiesRefusal("# nothing\n"), "key.txt holds no identity");
    EXPECT_NE(identitiesRefusal("# pq\nAGE-SECRET-KEY-PQ-1HZLGZUPT4ETPKDEV8HSGFDCYZ4E522W0A7PU")
                  .find("line 2: it is not a valid post-quantum age identity"),
              std::string::npos);
    EXPECT_TRUE(identitiesRefusal("\n\n" + Identity::generate().recipient().text)
                    .starts_with("key.txt, line 3: it is a public key"));
    EXPECT_NE(identitiesRefusal("AGE-PLUGIN-YUBIKEY-1QQQQQQ").find("not a valid age plugin"),
              std::string::npos);
    std::string lower = secret;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string refusal = identitiesRefusal(lower);
    EXPECT_NE(refusal.find("line 1"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find(lower.substr(16, 10)), std::string::npos) << "the secret shown";
    EXPECT_NE(identitiesRefusal(readFile(keysFolder() / "id_ed25519_protected"))
                  .find("encrypted with a passphrase, and none was given"),
              std::string::npos);
    EXPECT_NE(identitiesRefusal(readFile(keysFolder() / "id_rsa")).find("ssh-rsa"),
              std::string::npos);
    EXPECT_NE(identitiesRefusal("-----BEGIN RSA PRIVATE KEY-----\nMIIE\n").find("ssh-rsa"),
              std::string::npos);
}

TEST(Identities, AnOpenSshKeyIsTheIdentityOfItsPublicKey) {
    const Identities identities =
        readIdentityFile((keysFolder() / "id_ed25519").string(), PassphraseAsker{});
    ASSERT_EQ(identities.size(), 1u);
    EXPECT_EQ(identities.front().kind(), KeyKind::SshEd25519);
    EXPECT_EQ(identities.front().recipient().text + " kestrelle test key\n",
              readFile(keysFolder() / "id_ed25519.pub"));
}

TEST(Identities, AnEncryptedFileOpensWithItsPassphraseAskedOnce) {
    TempFolder folder;
    const Identity identity = Identity::generate();
    const std::string plain = textOf(identityFileText(identity, "now"));
    const Result written =
        encryptFromMemory(bytesOf(plain), folder.path("key.age"), kPassphrase, files::systemFiles(),
                          {.workFactor = 2, .armored = true});
    ASSERT_EQ(written.outcome, Outcome::Completed) << written.reason;

    int asked = 0;
    const Identities identities =
        readIdentityFile(folder.path("key.age"), [&](const std::string& name) {
            ++asked;
            EXPECT_EQ(name, folder.path("key.age"));
            return std::optional<std::string>(kPassphrase);
        });
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(identities.size(), 1u);
    EXPECT_EQ(identities.front().recipient().text, identity.recipient().text);

    try {
        readIdentityFile(folder.path("key.age"),
                         [](const std::string&) { return std::optional<std::string>("wrong"); });
        ADD_FAILURE() << "a wrong passphrase opened it";
    } catch (const KeyError& error) {
        EXPECT_EQ(error.outcome(), Outcome::WrongPassphrase) << error.what();
    }
    try {
        readIdentityFile(folder.path("key.age"), {});
        ADD_FAILURE() << "it opened without a passphrase";
    } catch (const KeyError& error) {
        EXPECT_NE(std::string(error.what()).find("encrypted with a passphrase"), std::string::npos);
    }
}

struct Armor {
    const char* name;
    bool armored;
};

class RecipientsRoundTripTest : public ::testing::TestWithParam<Armor> {
protected:
    TempFolder folder_;
};

TEST_P(RecipientsRoundTripTest, EachRecipientsIdentityOpensTheFileAndNoOther) {
    const std::string text = textOfSize(3 * kChunk + 17);
    writeFile(folder_.path("letter"), text);
    const Identity mine = Identity::generate();
    const Identities ssh = readIdentityFile((keysFolder() / "id_ed25519").string(), {});
    const std::vector<Recipient> recipients = {
        mine.recipient(), parseRecipient(readFile(keysFolder() / "id_ed25519.pub"))};
    NoProgress progress;
    const Result encrypted = encryptFile(folder_.path("letter"), recipients, progress,
                                         files::systemFiles(), {.armored = GetParam().armored});
    ASSERT_EQ(encrypted.outcome, Outcome::Completed) << encrypted.reason;
    const std::string file = readFile(folder_.path("letter.age"));
    EXPECT_EQ(file.starts_with("-----BEGIN AGE ENCRYPTED FILE-----\n"), GetParam().armored);
    EXPECT_EQ(ageKindOf(bytesOf(file)), AgeKind::Keys);
    fs::remove(folder_.path("letter"));

    Identities justMine;
    justMine.push_back(Identity::x25519(mine.secret().span()));
    for (const Identities* identities : std::initializer_list<const Identities*>{&justMine, &ssh}) {
        const Result decrypted = decryptFile(folder_.path("letter.age"), *identities, progress);
        ASSERT_EQ(decrypted.outcome, Outcome::Completed) << decrypted.reason;
        EXPECT_TRUE(sameBytes(readFile(folder_.path("letter")), text));
        fs::remove(folder_.path("letter"));
        const DecryptedText inMemory = decryptBytes(bytesOf(file), "letter.age", *identities);
        EXPECT_TRUE(sameBytes(inMemory.text, text));
    }

    Identities other;
    other.push_back(Identity::generate());
    const Result refused = decryptFile(folder_.path("letter.age"), other, progress);
    EXPECT_EQ(refused.outcome, Outcome::WrongPassphrase);
    EXPECT_NE(refused.reason.find("no identity matches"), std::string::npos) << refused.reason;
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"letter.age"});
    // A file for keys does not open with a passphrase, and says why.
    const Result withPassphrase = decryptFile(folder_.path("letter.age"), kPassphrase, progress);
    EXPECT_EQ(withPassphrase.outcome, Outcome::Damaged);
    EXPECT_NE(withPassphrase.reason.find("age key"), std::string::npos) << withPassphrase.reason;
}

TEST_P(RecipientsRoundTripTest, EachPostQuantumRecipientsIdentityOpensTheFileAndNoOther) {
    const std::string text = textOfSize(2 * kChunk + 5);
    writeFile(folder_.path("letter"), text);
    const Identity first = Identity::generatePostQuantum();
    const Identity second = Identity::generatePostQuantum();
    NoProgress progress;
    const Result encrypted =
        encryptFile(folder_.path("letter"), {first.recipient(), second.recipient()}, progress,
                    files::systemFiles(), {.armored = GetParam().armored});
    ASSERT_EQ(encrypted.outcome, Outcome::Completed) << encrypted.reason;
    fs::remove(folder_.path("letter"));
    for (const Identity* identity : {&first, &second}) {
        Identities one;
        one.push_back(Identity::postQuantum(identity->secret().span()));
        const Result decrypted = decryptFile(folder_.path("letter.age"), one, progress);
        ASSERT_EQ(decrypted.outcome, Outcome::Completed) << decrypted.reason;
        EXPECT_TRUE(sameBytes(readFile(folder_.path("letter")), text));
        fs::remove(folder_.path("letter"));
    }
    Identities others;
    others.push_back(Identity::generatePostQuantum());
    others.push_back(Identity::generate());
    EXPECT_EQ(decryptFile(folder_.path("letter.age"), others, progress).outcome,
              Outcome::WrongPassphrase);
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"letter.age"});
}

INSTANTIATE_TEST_SUITE_P(Forms, RecipientsRoundTripTest,
                         ::testing::Values(Armor{"Binary", false}, Armor{"Armored", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyFiles, APassphraseFileDoesNotOpenWithIdentities) {
    TempFolder folder;
    encryptedFile(folder, "letter", "a text");
    EXPECT_EQ(ageKindOf(folder.path("letter.age")), AgeKind::Passphrase);
    Identities identities;
    identities.push_back(Identity::generate());
    NoProgress progress;
    const Result result = decryptFile(folder.path("letter.age"), identities, progress);
    EXPECT_EQ(result.outcome, Outcome::Damaged);
    EXPECT_NE(result.reason.find("encrypted with a passphrase"), std::string::npos)
        << result.reason;
    EXPECT_EQ(ageKindOf(bytesOf(std::string("not an age file"))), std::nullopt);
}

TEST(KeyFiles, AFileForNoRecipientIsNotWritten) {
    TempFolder folder;
    writeFile(folder.path("letter"), "a text");
    NoProgress progress;
    const Result result = encryptFile(folder.path("letter"), std::vector<Recipient>{}, progress);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter"});
}

// As age 1.3: a classical stanza beside a post-quantum one would undo what the latter gives.
TEST(KeyFiles, AFileForPostQuantumAndClassicalRecipientsTogetherIsNotWritten) {
    TempFolder folder;
    writeFile(folder.path("letter"), "a text");
    const Recipient postQuantum = Identity::generatePostQuantum().recipient();
    const std::vector<Recipient> mixes[] = {
        {postQuantum, Identity::generate().recipient()},
        {parseRecipient(readFile(keysFolder() / "id_ed25519.pub")), postQuantum},
    };
    for (const std::vector<Recipient>& recipients : mixes) {
        NoProgress progress;
        const Result result = encryptFile(folder.path("letter"), recipients, progress);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_NE(result.reason.find(kMixedRecipientsRefusal), std::string::npos) << result.reason;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"letter"});
    }
}

TEST(KeyFiles, APostQuantumRecipientThatIsNoKeyIsRefusedAndNothingWritten) {
    TempFolder folder;
    writeFile(folder.path("letter"), "a text");
    Recipient broken = Identity::generatePostQuantum().recipient();
    broken.hybridKey[0] = 0xFF;  // with the next byte's low half: a coefficient of 4095 > q
    broken.hybridKey[1] |= 0x0F;
    NoProgress progress;
    const Result result = encryptFile(folder.path("letter"), {broken}, progress);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_NE(result.reason.find("not a valid post-quantum key"), std::string::npos)
        << result.reason;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter"});
}

}  // namespace
}  // namespace kestrelle::age::testing
