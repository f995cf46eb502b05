// SPDX-License-Identifier: MIT
#include "dialogs/plugin_windows.h"

#include "plugins/plugin_programs.h"

namespace kestrelle::dialogs {

namespace {

// Long enough that a plugin answering at once shows no window, short enough that a slow one
// is seen to be waited for.
constexpr std::chrono::milliseconds kQuietWait{500};
constexpr const char* kCancel = "Cancel";

// The switch has no default, so a compiler can warn when an enumerator is added. A value not
// handled ends as Cancelled, which stops the wait rather than prolonging it.
plugins::WaitEnd waitEndOf(platform::ProgramWaitEnd end) {
    switch (end) {
        case platform::ProgramWaitEnd::Progressed:
            return plugins::WaitEnd::Progressed;
        case platform::ProgramWaitEnd::TimeUp:
            return plugins::WaitEnd::TimeUp;
        case platform::ProgramWaitEnd::Cancelled:
            break;
    }
    return plugins::WaitEnd::Cancelled;
}

}  // namespace

bool WindowPluginUser::showMessage(const std::string& /*program*/, const std::string& /*message*/) {
    return true;
}

std::optional<bool> WindowPluginUser::confirm(const std::string& program,
                                              const std::string& message, const std::string& yes,
                                              const std::string& no) {
    // One answer only: Cancel beside it gives none. Escape and the close box take the second.
    const std::size_t chosen = platform_.askChoice({.text = message,
                                                    .title = program,
                                                    .buttons = {yes, no.empty() ? kCancel : no},
                                                    .defaultButton = 0,
                                                    .safeButton = 1});
    // With "Allow" and "Deny", the buttons give true and false. With "Allow" and an empty second
    // answer, the buttons are "Allow" and "Cancel", and Cancel gives no value, so the plugin is
    // not told of a "no" it never offered.
    if (chosen == 0) return true;
    if (no.empty()) return std::nullopt;
    return false;
}

std::optional<std::string> WindowPluginUser::requestPublic(const std::string& program,
                                                           const std::string& message) {
    std::optional<platform::TypedPassphrase> typed =
        platform_.askPassphrase({.caption = program, .prompt = message, .shown = true});
    if (!typed) return std::nullopt;
    // Moved out without a wipe, unlike in requestSecret(), because this answer is not secret and
    // was shown while typed.
    return std::move(typed->passphrase);
}

std::optional<age::SecureBytes> WindowPluginUser::requestSecret(const std::string& program,
                                                                const std::string& message) {
    std::optional<platform::TypedPassphrase> typed =
        platform_.askPassphrase({.caption = program, .prompt = message});
    if (!typed) return std::nullopt;
    // Declared after `typed`, so it is destroyed first and wipes the string while that still
    // exists. The copy in the return statement is made before the wipe.
    const age::WipedAtScopeEnd wiped(typed->passphrase);
    return age::SecureBytes::copyOf(typed->passphrase);
}

plugins::WaitEnd WindowPluginUser::wait(const plugins::Awaited& awaited,
                                        const std::function<bool()>& progressed) {
    platform::ProgramWait shown{
        .caption = awaited.program, .text = awaited.message, .timeLimit = awaited.timeLimit};
    // A plugin's own message is passed without a delay. Without one, a text such as "Waiting for
    // age-plugin-yubikey..." stands in, and the window holds back for kQuietWait, so an answer
    // within 500 ms shows nothing.
    if (awaited.message.empty()) {
        shown.text = "Waiting for " + awaited.program + "...";
        shown.showAfter = kQuietWait;
    }
    for (const plugins::WatchedDescriptor& descriptor : awaited.descriptors)
        shown.descriptors.push_back({descriptor.fd, descriptor.forWriting});
    // `progressed` is handed on by reference and has to stay valid until the wait returns.
    return waitEndOf(platform_.waitForProgram(shown, progressed));
}

std::string pluginIdentityLine(const age::Identity& identity) {
    const std::string program = age::pluginProgramName(identity.pluginName());
    // The search path is looked through on each call, so the line tells what is installed at that
    // moment.
    const bool installed = plugins::findProgram(program, plugins::defaultSearchPath()).has_value();
    return program + " identity (" + (installed ? "installed" : "not installed") + ")";
}

}  // namespace kestrelle::dialogs
