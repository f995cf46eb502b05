// SPDX-License-Identifier: MIT
#include "age/age_error.h"
#include "age/header.h"
#include "age/key_derivation.h"
#include "plugins/shown_text.h"
#include "plugins/state_machines.h"

namespace kestrelle::plugins {
namespace {

// Asks a plugin process to open one file in two phases. First the identities and then the stanzas
// go out, closed by "done"; after that the plugin leads, and its commands are answered one by one
// until it sends "done" itself. Key, errors and damage are gathered on the way and judged after
// the channel has finished. An empty result means the plugin gave neither a key nor an error.
constexpr std::string_view kDone = "done";
// The one file each run opens.
constexpr std::string_view kOnlyFile = "0";

std::string identityWord(const age::Identity& identity) {
    const age::SecureBytes& text = identity.secret();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace

std::optional<age::SecureBytes> unwrapWithPlugin(
    const PluginRun& run, const std::vector<age::Stanza>& stanzas,
    const std::vector<const age::Identity*>& identities) {
    PluginChannel channel(run.program, run.path, "identity-v1", run.user, run.limits);
    for (const age::Identity* identity : identities) {
        std::string word = identityWord(*identity);
        channel.send("add-identity", {word});
        age::wipe(word);
    }
    // The file's number goes before the stanza's own arguments: arguments X and abc are sent as
    // "-> recipient-stanza 0 X abc".
    for (const age::Stanza& stanza : stanzas) {
        std::vector<std::string> words{std::string(kOnlyFile)};
        words.insert(words.end(), stanza.arguments.begin(), stanza.arguments.end());
        channel.send("recipient-stanza", words, stanza.body);
    }
    channel.send(kDone);

    std::optional<age::SecureBytes> fileKey;
    std::string errors;
    bool damaged = false;
    std::string standing;
    for (;;) {
        Command command = channel.receive(standing);
        // Cleared after each receive, so what one request leaves here covers the next wait alone.
        standing.clear();
        if (command.name() == kDone) break;
        if (command.name() == "file-key") {
            if (command.words.size() != 2 || command.words[1] != kOnlyFile)
                channel.refuse("it sent a file key for another file, where it was given one only");
            if (fileKey) channel.refuse("it sent a second file key for the same file");
            if (command.body.size() != age::kFileKeySize)
                channel.refuse("it sent a file key that is not 16 bytes");
            fileKey.emplace(std::move(command.body));
            channel.send("ok");
        } else if (command.name() == "error") {
            channel.send("ok");
            // An error does not end the exchange. The size is tested first because a bare "error"
            // has no second word.
            damaged = damaged || (command.words.size() > 1 && command.words[1] == "stanza");
            errors += (errors.empty() ? "" : "; ") + shownText(command.body.span());
        } else if (!answerUserRequest(channel, command, standing)) {
            answerUnknown(channel, command);
        }
    }
    channel.finish();
    if (damaged) {
        if (fileKey) channel.refuse("it sent a file key for a file whose stanza it found damaged");
        throw age::AgeError(age::Outcome::Damaged,
                            "has a damaged header (" + run.program + ": " + errors + ")");
    }
    // A key outweighs errors that do not concern a stanza.
    if (!fileKey && !errors.empty()) channel.refuse("it cannot open the file: " + errors);
    return fileKey;
}

}  // namespace kestrelle::plugins
