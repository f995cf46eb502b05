// SPDX-License-Identifier: MIT
#include "age/key_stanzas.h"
#include "plugins/shown_text.h"
#include "plugins/state_machines.h"

namespace kestrelle::plugins {
namespace {

// Runs one recipient-v1 conversation: the client first sends all its recipients, the file key and
// "done", then answers the plugin's commands until the plugin says "done" in turn. Stanzas gather
// along the way and are returned only after that. Requests for the user go to answerUserRequest,
// and what remains to answerUnknown. Every refusal throws, so no stanza of a failed run gets out.
constexpr std::string_view kDone = "done";
// The one file key each run wraps.
constexpr std::string_view kOnlyFile = "0";

}  // namespace

std::vector<age::Stanza> wrapWithPlugin(const PluginRun& run, const age::SecureBytes& fileKey,
                                        const std::vector<const age::Recipient*>& recipients) {
    PluginChannel channel(run.program, run.path, "recipient-v1", run.user, run.limits);
    for (const age::Recipient* recipient : recipients)
        channel.send("add-recipient", {recipient->text});
    channel.send("wrap-file-key", {}, fileKey.span());
    channel.send(kDone);

    std::vector<age::Stanza> stanzas;
    std::string standing;
    for (;;) {
        const Command command = channel.receive(standing);
        // Cleared after each command, so a message stands for one wait unless answerUserRequest
        // sets it anew.
        standing.clear();
        if (command.name() == kDone) break;
        if (command.name() == "recipient-stanza") {
            if (command.words.size() < 3)
                channel.refuse("it sent a recipient stanza without a file and a type");
            if (command.words[1] != kOnlyFile)
                channel.refuse("it sent a stanza for another file key (" + command.words[1] +
                               "), where it was given one only");
            if (command.words[2] == age::kScryptStanzaType)
                channel.refuse("it sent a scrypt stanza, which stands alone in a file");
            // The command's name and the file's index are dropped: "recipient-stanza 0 X a"
            // becomes a stanza with the words "X a".
            stanzas.push_back({{command.words.begin() + 2, command.words.end()},
                               {command.body.data(), command.body.data() + command.body.size()}});
            channel.send("ok");
        } else if (command.name() == "error") {
            // Answered before refuse throws, since the plugin is owed a response to its command.
            channel.send("ok");
            channel.refuse("it cannot wrap the file key: " + shownText(command.body.span()));
        } else if (!answerUserRequest(channel, command, standing)) {
            answerUnknown(channel, command);
        }
    }
    channel.finish();
    if (stanzas.empty()) channel.refuse("it ended without a stanza for its recipients");
    return stanzas;
}

}  // namespace kestrelle::plugins
