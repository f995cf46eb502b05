// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as an identity file and as a recipients file:
//   - each ends in keys or in a KeyError with a reason, never anything else;
//   - every identity read gives a recipient that reads back as itself;
//   - every recipient read is written canonically, and reads back as itself.
// An identity file protected by a passphrase is opened with a fixed one, its scrypt work factor
// at most 4 and its bcrypt_pbkdf rounds at most 4, so that no run waits for either.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "age/keys.h"
#include "support/require.h"

namespace {

namespace age = kestrelle::age;
using kestrelle::test_support::require;

constexpr int kCheapWorkFactor = 4;
constexpr std::uint32_t kCheapRounds = 4;

age::IdentityFilePrompts cheapPrompts() {
    age::IdentityFilePrompts prompts(
        [](const std::string&) { return std::optional<std::string>("password"); });
    prompts.maxWorkFactor = kCheapWorkFactor;
    prompts.maxBcryptRounds = kCheapRounds;
    return prompts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const age::Identities identities =
            age::parseIdentities({data, size}, "fuzz.key", cheapPrompts());
        require(!identities.empty(), "an identity file holds an identity");
        for (const age::Identity& identity : identities) {
            const age::Recipient recipient = identity.recipient();
            require(age::parseRecipient(recipient.text).text == recipient.text,
                    "an identity's recipient reads back");
        }
    } catch (const age::KeyError& error) {
        require(std::string_view(error.what()).size() > 0, "a reason for the refusal");
    }
    try {
        const auto recipients = age::parseRecipients(text, "fuzz.txt");
        require(!recipients.empty(), "a recipients file holds a recipient");
        for (const age::Recipient& recipient : recipients) {
            const age::Recipient again = age::parseRecipient(recipient.text);
            require(again.text == recipient.text && again.x25519 == recipient.x25519 &&
                        again.sshKey == recipient.sshKey,
                    "a recipient reads back as itself");
        }
    } catch (const age::KeyError& error) {
        require(std::string_view(error.what()).size() > 0, "a reason for the refusal");
    }
    return 0;
}
