// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "age/keys.h"
#include "plugins/plugin_user.h"

namespace kestrelle::plugins::testing {

// The folder of the tests' plugin, age-plugin-kestrelletest, and of its hostile names.
std::string testPluginFolder();

// A fresh identity of the test plugin under `name` ("kestrelletest", "flood"…), as its
// --generate writes it: the recipient and the identity's text.
struct PluginKey {
    std::string recipient;
    std::string identity;
};
PluginKey generatePluginKey(const std::string& name = "kestrelletest");

// Answers the plugin's requests from a script and notes each, as "kind: text".
class ScriptedUser final : public PluginUser {
public:
    std::vector<std::string> pins;  // answered in turn; none left: no answer
    std::optional<bool> confirmation = true;
    std::optional<std::string> publicValue;
    std::vector<std::string> noted;  // "secret: Enter the PIN…", "confirm: …", "msg: …"
    // The message standing during each wait that had one.
    std::vector<std::string> shownWhileWaiting;

    bool showMessage(const std::string& program, const std::string& message) override;
    std::optional<bool> confirm(const std::string& program, const std::string& message,
                                const std::string& yes, const std::string& no) override;
    std::optional<std::string> requestPublic(const std::string& program,
                                             const std::string& message) override;
    std::optional<age::SecureBytes> requestSecret(const std::string& program,
                                                  const std::string& message) override;
    WaitEnd wait(const Awaited& awaited, const std::function<bool()>& progressed) override;
};

}  // namespace kestrelle::plugins::testing
