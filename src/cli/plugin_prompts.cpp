// SPDX-License-Identifier: MIT
#include "cli/plugin_prompts.h"

#include "cli/password_prompt.h"

namespace kestrelle::cli {

// Carries a plugin's requests to the user through the functions of password_prompt.h, with the
// program's name before each text so that the user sees who asks. A message counts as shown even
// when it went to standard error, so the answer is true on every path. The questions pass on an
// empty optional when no terminal can be used, which keeps "no answer" apart from an empty line.
// Nothing is stored between calls: each question opens the terminal anew, and waiting is left to
// plugins::waitByPolling.
bool TerminalPluginUser::showMessage(const std::string& program, const std::string& message) {
    writeToTerminal(program + ": " + message + "\n");
    return true;
}

std::optional<bool> TerminalPluginUser::confirm(const std::string& program,
                                                const std::string& message, const std::string& yes,
                                                const std::string& no) {
    const std::string choices =
        no.empty() ? " (press Enter for \"" + yes + "\") " : " [1] " + yes + ", [2] " + no + ": ";
    // With a single choice whatever line is typed means yes. With two, only exactly "1" or "2"
    // ends the loop; another line, such as "yes", asks again.
    for (;;) {
        const std::optional<std::string> answer =
            readShownFromTerminal(program + ": " + message + choices);
        if (!answer) return std::nullopt;
        if (no.empty() || *answer == "1") return true;
        if (*answer == "2") return false;
    }
}

std::optional<std::string> TerminalPluginUser::requestPublic(const std::string& program,
                                                             const std::string& message) {
    return readShownFromTerminal(program + ": " + message + " ");
}

std::optional<age::SecureBytes> TerminalPluginUser::requestSecret(const std::string& program,
                                                                  const std::string& message) {
    const std::string prompt = program + ": " + message + " ";
    std::optional<std::vector<std::string>> typed = readFromTerminal({prompt});
    if (!typed) return std::nullopt;
    // One prompt gives one line, so front() exists. The copy must come before the wipe, which
    // clears the string that was typed into.
    age::SecureBytes secret = age::SecureBytes::copyOf(typed->front());
    age::wipe(typed->front());
    return secret;
}

plugins::WaitEnd TerminalPluginUser::wait(const plugins::Awaited& awaited,
                                          const std::function<bool()>& progressed) {
    return plugins::waitByPolling(awaited, progressed);
}

}  // namespace kestrelle::cli
