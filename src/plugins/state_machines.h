// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "age/header.h"
#include "age/keys.h"
#include "age/secure_bytes.h"
#include "plugins/plugin_channel.h"
#include "plugins/plugin_user.h"

// The two state machines of the age plugin protocol, as the client runs them: recipient-v1
// wraps one file key for a plugin's recipients, identity-v1 unwraps it with a plugin's
// identities. Each throws PluginFailure saying why the plugin's answer is refused.
namespace kestrelle::plugins {

// One plugin's program and how to talk with it.
struct PluginRun {
    std::string program;  // "age-plugin-yubikey"
    std::string path;     // where it was found
    PluginUser& user;
    PluginLimits limits;
};

std::vector<age::Stanza> wrapWithPlugin(const PluginRun& run, const age::SecureBytes& fileKey,
                                        const std::vector<const age::Recipient*>& recipients);

// Empty when none of the identities opens one of the stanzas. A stanza the plugin finds
// damaged throws age::AgeError (Damaged).
std::optional<age::SecureBytes> unwrapWithPlugin(
    const PluginRun& run, const std::vector<age::Stanza>& stanzas,
    const std::vector<const age::Identity*>& identities);

// The plugin's requests of the user, which both state machines answer alike: true when the
// command was one of them (and is answered). `standing` becomes the message that now stands.
bool answerUserRequest(PluginChannel& channel, const Command& command, std::string& standing);

// Refuses a response word where the plugin owes a command, and answers any other command it
// does not know "unsupported", as the protocol asks.
void answerUnknown(PluginChannel& channel, const Command& command);

}  // namespace kestrelle::plugins
