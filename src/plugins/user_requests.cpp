// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>

#include "age/base64.h"
#include "files/bytes.h"
#include "plugins/shown_text.h"
#include "plugins/state_machines.h"

namespace kestrelle::plugins {
namespace {

// Answers what a plugin may ask in either state machine. answerUserRequest puts the request to the
// PluginUser and sends exactly one response for each command it recognises; it returns false, with
// nothing sent, for the others. answerUnknown is for those, so it must be called last, after the
// state machine's own commands have been tried.
constexpr std::string_view kOk = "ok";
constexpr std::string_view kFail = "fail";
constexpr std::array<std::string_view, 3> kResponses{kOk, kFail, "unsupported"};

// A word of the confirm command: an answer's caption in Base64.
std::string caption(PluginChannel& channel, const std::string& word) {
    // refuse throws, so the value is there when it is read below.
    const auto decoded = age::decodeBase64(word);
    if (!decoded) channel.refuse("it sent a confirm command whose answer is not canonical Base64");
    return shownText(*decoded);
}

}  // namespace

bool answerUserRequest(PluginChannel& channel, const Command& command, std::string& standing) {
    PluginUser& user = channel.user();
    const std::string& program = channel.program();
    const std::string message = shownText(command.body.span(), Lines::Kept);
    if (command.name() == "msg") {
        const bool shown = user.showMessage(program, message);
        // A message that could not be shown does not stand during the next wait either.
        if (shown) standing = message;
        channel.send(shown ? kOk : kFail);
        return true;
    }
    if (command.name() == "confirm") {
        // The command's own name is counted, so two words mean one answer and three mean two.
        if (command.words.size() != 2 && command.words.size() != 3)
            channel.refuse("it sent a confirm command without one or two answers");
        const std::string yes = caption(channel, command.words[1]);
        const std::string no = command.words.size() == 3 ? caption(channel, command.words[2]) : "";
        const std::optional<bool> answer = user.confirm(program, message, yes, no);
        // With a single answer there is no "no" to report, so declining fails like giving no
        // answer. With two, false is a proper answer and goes out as "ok no".
        if (!answer || (!*answer && no.empty()))
            channel.send(kFail);
        else
            channel.send(kOk, {*answer ? "yes" : "no"});
        return true;
    }
    if (command.name() == "request-public") {
        // An empty value that was given is still sent as "ok" with an empty body; only the absence
        // of a value fails.
        if (const std::optional<std::string> value = user.requestPublic(program, message))
            channel.send(kOk, {}, files::bytesOf(*value));
        else
            channel.send(kFail);
        return true;
    }
    if (command.name() == "request-secret") {
        if (const std::optional<age::SecureBytes> secret = user.requestSecret(program, message))
            channel.send(kOk, {}, secret->span());
        else
            channel.send(kFail);
        return true;
    }
    return false;
}

void answerUnknown(PluginChannel& channel, const Command& command) {
    if (std::find(kResponses.begin(), kResponses.end(), command.name()) != kResponses.end())
        channel.refuse("it answered (\"" + command.name() +
                       "\") where a command of its own was due: its answers are out of order");
    channel.send("unsupported");
}

}  // namespace kestrelle::plugins
