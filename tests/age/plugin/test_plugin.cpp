// SPDX-License-Identifier: MIT
// age-plugin-kestrelletest: an age plugin of the tests' own, which stands in for a hardware key.
// Its identity is a 32-byte X25519 secret, its recipient the public key; a file key is wrapped
// under a key agreed with a fresh share (X25519, HKDF-SHA-256, ChaCha20-Poly1305), in a
// "kestrelletest" stanza. Opening asks a PIN (request-secret, three tries), a confirmation with
// two answers and, when KESTRELLETEST_ASK_SLOT is set, the key's slot (request-public), then
// shows "touch" (msg) before the file key; each phase sends one unknown command first, which
// the client must answer "unsupported". Its protocol code is its own, written plainly over
// blocking streams, so that it checks the client rather than agrees with it.
//
// Installed under another name it misbehaves as that name says, each a way a hostile or broken
// plugin answers: age-plugin-flood (an endless line), -chatter (endless unknown commands),
// -silent (never answers), -quitter (ends in the middle of a command), -disorder (answers
// out of order: a response first, or two file keys), -stranger (a stanza or file key for
// another file).
#include <sodium.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "age/base64.h"
#include "age/bech32.h"
#include "age/key_derivation.h"
#include "age/secure_bytes.h"

namespace age = kestrelle::age;

namespace {

constexpr std::string_view kPin = "2468";
constexpr std::string_view kSlot = "1";
constexpr int kPinTries = 3;
constexpr std::string_view kStanzaType = "kestrelletest";
constexpr std::string_view kWrapLabel = "kestrelle.test/plugin";
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kFileKeyBytes = 16;
constexpr std::size_t kSealedBytes = kFileKeyBytes + crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr auto kTouchTime = std::chrono::milliseconds(150);

struct Stanza {
    std::vector<std::string> words;
    std::vector<unsigned char> body;
};

[[noreturn]] void quit(const std::string& why) {
    std::cerr << why << std::endl;
    std::exit(3);
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (true) {
        const auto space = line.find(' ', at);
        words.push_back(line.substr(at, space - at));
        if (space == std::string::npos) return words;
        at = space + 1;
    }
}

std::optional<Stanza> readStanza() {
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.starts_with("-> ")) quit("not a stanza: " + line);
    Stanza stanza{split(line.substr(3)), {}};
    std::string text;
    for (;;) {
        std::string bodyLine;
        if (!std::getline(std::cin, bodyLine)) quit("the body ended early");
        text += bodyLine;
        if (bodyLine.size() < 64) break;
    }
    const auto body = age::decodeBase64(text);
    if (!body) quit("a body that is not Base64");
    stanza.body = *body;
    return stanza;
}

void writeStanza(const std::vector<std::string>& words, std::span<const unsigned char> body = {}) {
    std::string text = "->";
    for (const std::string& word : words) text += " " + word;
    text += "\n";
    const std::string encoded = age::encodeBase64(body);
    for (std::size_t at = 0; at < encoded.size(); at += 64) {
        text += encoded.substr(at, 64);
        if (at + 64 <= encoded.size()) text += "\n";
    }
    text += "\n";  // ends the last, shorter line, or is the empty line after a full one
    std::cout << text << std::flush;
}

std::vector<unsigned char> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

Stanza response() {
    auto answer = readStanza();
    if (!answer) quit("the client went away");
    return *answer;
}

void expect(const std::string& word) {
    const Stanza answer = response();
    if (answer.words.front() != word) quit("expected " + word + ", got " + answer.words.front());
}

// A command only this plugin knows: the client must answer it "unsupported".
void grease() {
    writeStanza({"kestrelle-grease", "x"}, bytes("unknown"));
    expect("unsupported");
}

std::vector<Stanza> phaseOne() {
    std::vector<Stanza> commands;
    for (;;) {
        auto stanza = readStanza();
        if (!stanza) quit("phase 1 ended early");
        if (stanza->words.front() == "done") return commands;
        commands.push_back(std::move(*stanza));
    }
}

std::optional<age::SecureBytes> keyOf(const std::string& text, std::string_view part) {
    auto decoded = age::bech32::decode(text);
    if (!decoded || decoded->humanPart != part || decoded->data.size() != kKeyBytes)
        return std::nullopt;
    return std::move(decoded->data);
}

age::SecureBytes wrapKey(std::span<const unsigned char> shared,
                         std::span<const unsigned char> share,
                         std::span<const unsigned char> recipient) {
    std::vector<unsigned char> salt(share.begin(), share.end());
    salt.insert(salt.end(), recipient.begin(), recipient.end());
    return age::hkdfSha256(shared, salt, kWrapLabel);
}

Stanza wrapped(std::span<const unsigned char> fileKey, std::span<const unsigned char> recipient,
               const std::string& file) {
    age::SecureBytes ephemeral(kKeyBytes);
    randombytes_buf(ephemeral.data(), ephemeral.size());
    std::vector<unsigned char> share(kKeyBytes);
    crypto_scalarmult_base(share.data(), ephemeral.data());
    age::SecureBytes shared(kKeyBytes);
    if (crypto_scalarmult(shared.data(), ephemeral.data(), recipient.data()) != 0)
        quit("a recipient of low order");
    const age::SecureBytes key = wrapKey(shared.span(), share, recipient);
    std::vector<unsigned char> sealed(kSealedBytes);
    const std::vector<unsigned char> nonce(crypto_aead_chacha20poly1305_ietf_NPUBBYTES);
    crypto_aead_chacha20poly1305_ietf_encrypt(sealed.data(), nullptr, fileKey.data(),
                                              fileKey.size(), nullptr, 0, nullptr, nonce.data(),
                                              key.data());
    return {{"recipient-stanza", file, std::string(kStanzaType), age::encodeBase64(share)}, sealed};
}

std::optional<age::SecureBytes> unwrapped(const Stanza& stanza, const age::SecureBytes& secret) {
    // "recipient-stanza" FILE TYPE SHARE
    if (stanza.words.size() != 4 || stanza.words[2] != kStanzaType) return std::nullopt;
    const auto share = age::decodeBase64(stanza.words[3]);
    if (!share || share->size() != kKeyBytes || stanza.body.size() != kSealedBytes)
        return std::nullopt;
    std::vector<unsigned char> recipient(kKeyBytes);
    crypto_scalarmult_base(recipient.data(), secret.data());
    age::SecureBytes shared(kKeyBytes);
    if (crypto_scalarmult(shared.data(), secret.data(), share->data()) != 0) return std::nullopt;
    const age::SecureBytes key = wrapKey(shared.span(), *share, recipient);
    age::SecureBytes fileKey(kFileKeyBytes);
    const std::vector<unsigned char> nonce(crypto_aead_chacha20poly1305_ietf_NPUBBYTES);
    if (crypto_aead_chacha20poly1305_ietf_decrypt(fileKey.data(), nullptr, nullptr,
                                                  stanza.body.data(), stanza.body.size(), nullptr,
                                                  0, nonce.data(), key.data()) != 0)
        return std::nullopt;
    return fileKey;
}

// The ways to misbehave, by the name the program is called by.
[[noreturn]] void misbehave(const std::string& name, bool wrapping) {
    if (name == "flood") {
        const std::string endless(64 * 1024, 'A');
        while (std::cout << endless << std::flush) {
        }
        std::exit(0);
    }
    if (name == "chatter") {
        for (;;) {
            writeStanza({"kestrelle-chatter"});
            expect("unsupported");
        }
    }
    if (name == "silent") {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (name == "quitter") {
        std::cout << "-> recipient-stanza 0 kestrelle" << std::flush;
        std::cerr << "quitter: lost the key in the middle of it" << std::endl;
        std::exit(1);
    }
    const std::vector<unsigned char> fileKey(kFileKeyBytes, 7);
    if (name == "disorder" && wrapping) {
        writeStanza({"ok"});
    } else if (name == "disorder") {
        writeStanza({"file-key", "0"}, fileKey);
        expect("ok");
        writeStanza({"file-key", "0"}, fileKey);
        expect("ok");
    } else if (name == "stranger" && wrapping) {
        writeStanza({"recipient-stanza", "1", std::string(kStanzaType), "AAAA"}, fileKey);
        expect("ok");
    } else if (name == "stranger") {
        writeStanza({"file-key", "1"}, fileKey);
        expect("ok");
    } else {
        quit("no such plugin behaviour: " + name);
    }
    writeStanza({"done"});
    std::exit(0);
}

void recipientPhaseTwo(const std::vector<Stanza>& commands, std::string_view part) {
    std::vector<age::SecureBytes> recipients;
    std::vector<const Stanza*> fileKeys;
    for (const Stanza& command : commands) {
        if (command.words.front() == "add-recipient") {
            auto key = keyOf(command.words.at(1), part);
            if (!key) {
                writeStanza({"error", "recipient", std::to_string(recipients.size())},
                            bytes("not a recipient of this plugin"));
                expect("ok");
                writeStanza({"done"});
                return;
            }
            recipients.push_back(std::move(*key));
        } else if (command.words.front() == "wrap-file-key") {
            fileKeys.push_back(&command);
        }
    }
    grease();
    for (std::size_t file = 0; file < fileKeys.size(); ++file) {
        for (const age::SecureBytes& recipient : recipients) {
            const Stanza stanza =
                wrapped(fileKeys[file]->body, recipient.span(), std::to_string(file));
            writeStanza(stanza.words, stanza.body);
            expect("ok");
        }
    }
    writeStanza({"done"});
}

// The PIN, asked until it is right or the tries are used up; false when it never came.
bool pinTyped() {
    for (int left = kPinTries; left > 0; --left) {
        writeStanza({"request-secret"},
                    bytes("Enter the PIN of the Kestrelle test key (" + std::to_string(left) +
                          (left == 1 ? " try" : " tries") + " left)"));
        const Stanza answer = response();
        if (answer.words.front() != "ok") return false;
        if (std::string(answer.body.begin(), answer.body.end()) == kPin) return true;
    }
    return false;
}

void identityPhaseTwo(const std::vector<Stanza>& commands, std::string_view part) {
    std::vector<age::SecureBytes> identities;
    std::vector<const Stanza*> stanzas;
    for (const Stanza& command : commands) {
        if (command.words.front() == "add-identity") {
            auto key = keyOf(command.words.at(1), part);
            if (!key) quit("not an identity of this plugin");
            identities.push_back(std::move(*key));
        } else if (command.words.front() == "recipient-stanza") {
            stanzas.push_back(&command);
        }
    }
    grease();
    std::optional<age::SecureBytes> fileKey;
    for (const Stanza* stanza : stanzas) {
        for (const age::SecureBytes& identity : identities) {
            if (!fileKey) fileKey = unwrapped(*stanza, identity);
        }
    }
    if (!fileKey) {
        writeStanza({"done"});
        return;
    }
    if (std::getenv("KESTRELLETEST_ASK_SLOT") != nullptr) {
        writeStanza({"request-public"}, bytes("Which slot holds the Kestrelle test key?"));
        const Stanza answer = response();
        if (answer.words.front() != "ok" ||
            std::string(answer.body.begin(), answer.body.end()) != kSlot) {
            writeStanza({"error", "identity", "0"}, bytes("there is no key in that slot"));
            expect("ok");
            writeStanza({"done"});
            return;
        }
    }
    if (!pinTyped()) {
        writeStanza({"error", "identity", "0"},
                    bytes("the PIN of the Kestrelle test key was not given"));
        expect("ok");
        writeStanza({"done"});
        return;
    }
    writeStanza({"confirm", age::encodeBase64(bytes("Open")), age::encodeBase64(bytes("Skip"))},
                bytes("Open the file with the Kestrelle test key?"));
    const Stanza answer = response();
    if (answer.words.front() == "ok" && answer.words.size() == 2 && answer.words[1] == "yes") {
        writeStanza({"msg"}, bytes("Touch your Kestrelle test key"));
        response();  // ok or fail: the touch comes either way
        std::this_thread::sleep_for(kTouchTime);
        writeStanza({"file-key", "0"}, fileKey->span());
        expect("ok");
    }
    writeStanza({"done"});
}

std::string nameOfProgram(const char* argument) {
    std::string name = argument;
    name = name.substr(name.rfind('/') + 1);
    constexpr std::string_view kPrefix = "age-plugin-";
    if (!name.starts_with(kPrefix)) quit("called by a name that is no plugin's: " + name);
    return name.substr(kPrefix.size());
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0 || argc != 2)
        quit("usage: age-plugin-NAME --age-plugin=STATE | --generate");
    const std::string name = nameOfProgram(argv[0]);
    const std::string recipientPart = "age1" + name;
    const std::string identityPart = "age-plugin-" + name + "-";
    const std::string argument = argv[1];
    if (argument == "--generate") {
        age::SecureBytes secret(kKeyBytes);
        randombytes_buf(secret.data(), secret.size());
        std::vector<unsigned char> recipient(kKeyBytes);
        crypto_scalarmult_base(recipient.data(), secret.data());
        std::cout << "# public key: " << age::bech32::encode(recipientPart, recipient) << "\n"
                  << upper(age::bech32::encode(identityPart, secret.span())) << "\n";
        return 0;
    }
    const bool wrapping = argument == "--age-plugin=recipient-v1";
    if (!wrapping && argument != "--age-plugin=identity-v1")
        quit("unknown state machine " + argument);
    const std::vector<Stanza> commands = phaseOne();
    if (name != "kestrelletest") misbehave(name, wrapping);
    if (wrapping)
        recipientPhaseTwo(commands, recipientPart);
    else
        identityPhaseTwo(commands, identityPart);
    return 0;
}
