// SPDX-License-Identifier: MIT
#include "plugin_test_support.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace kestrelle::plugins::testing {

// Makes keys by running a test plugin, and answers a plugin's requests from values set in advance.
// generatePluginKey starts the plugin through the shell and splits its output into recipient and
// identity. The request methods of ScriptedUser note the text before they answer, so the notes
// keep the order of the requests even where there is no answer to give.
std::string testPluginFolder() {
    return KESTRELLE_TEST_PLUGIN_FOLDER;
}

PluginKey generatePluginKey(const std::string& name) {
    const std::string command = testPluginFolder() + "/age-plugin-" + name + " --generate";
    // pclose is the deleter, so the process is waited for on the throwing paths too. A plugin that
    // does not exist still gives a pipe, as the shell itself starts; it is caught below by its
    // empty output.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
    constexpr std::string_view kPublicKey = "# public key: ";
    const auto recipientEnd = output.find('\n');
    if (!output.starts_with(kPublicKey) || recipientEnd == std::string::npos)
        throw std::runtime_error("unexpected output of " + command + ": " + output);
    PluginKey key;
    // For "# public key: abc", a line end, "ID" and a line end, the prefix is 14 long and the
    // first line end is at 17, so the recipient is the 3 characters "abc" and the identity starts
    // at 18.
    key.recipient = output.substr(kPublicKey.size(), recipientEnd - kPublicKey.size());
    key.identity = output.substr(recipientEnd + 1);
    key.identity.pop_back();  // its line end
    return key;
}

bool ScriptedUser::showMessage(const std::string&, const std::string& message) {
    noted.push_back("msg: " + message);
    return true;
}

std::optional<bool> ScriptedUser::confirm(const std::string&, const std::string& message,
                                          const std::string& yes, const std::string& no) {
    noted.push_back("confirm: " + message + " [" + yes + "|" + no + "]");
    return confirmation;
}

std::optional<std::string> ScriptedUser::requestPublic(const std::string&,
                                                       const std::string& message) {
    noted.push_back("public: " + message);
    return publicValue;
}

std::optional<age::SecureBytes> ScriptedUser::requestSecret(const std::string&,
                                                            const std::string& message) {
    noted.push_back("secret: " + message);
    if (pins.empty()) return std::nullopt;
    // Copied before the erase, which would leave a reference to the front element dangling.
    const std::string pin = pins.front();
    pins.erase(pins.begin());
    return age::SecureBytes::copyOf(pin);
}

WaitEnd ScriptedUser::wait(const Awaited& awaited, const std::function<bool()>& progressed) {
    if (!awaited.message.empty()) shownWhileWaiting.push_back(awaited.message);
    return waitByPolling(awaited, progressed);
}

}  // namespace kestrelle::plugins::testing
