// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "age/plugin_keys.h"
#include "platform/platform.h"
#include "plugins/plugin_runner.h"
#include "plugins/plugin_user.h"

// Hardware keys' plugins in the program's own windows: a plugin's message ("Touch your
// YubiKey") in a small modal window that goes once the plugin moves on, its PIN in the
// passphrase window with the plugin's own words, its confirmation with its two answers; the
// plugin runs in its own process while the window's thread waits for it and keeps painting.
namespace kestrelle::dialogs {

class WindowPluginUser final : public plugins::PluginUser {
public:
    explicit WindowPluginUser(platform::Platform& platform) : platform_(platform) {}

    // Shown in the window of the wait that follows: true.
    bool showMessage(const std::string& program, const std::string& message) override;
    std::optional<bool> confirm(const std::string& program, const std::string& message,
                                const std::string& yes, const std::string& no) override;
    // In the passphrase window, what is typed shown.
    std::optional<std::string> requestPublic(const std::string& program,
                                             const std::string& message) override;
    std::optional<age::SecureBytes> requestSecret(const std::string& program,
                                                  const std::string& message) override;
    // A wait without a message of the plugin's shows its window only after a moment, so that
    // a quick answer flashes nothing.
    plugins::WaitEnd wait(const plugins::Awaited& awaited,
                          const std::function<bool()>& progressed) override;

private:
    platform::Platform& platform_;
};

// The plugins of the keys given, run with their requests in the windows; their programs found
// on PATH.
class WindowPluginKeys final : public age::PluginKeys {
public:
    explicit WindowPluginKeys(platform::Platform& platform) : user_(platform), runner_(user_) {}

    std::vector<age::Stanza> wrap(const age::SecureBytes& fileKey,
                                  const std::vector<const age::Recipient*>& recipients) override {
        return runner_.wrap(fileKey, recipients);
    }
    std::optional<age::SecureBytes> unwrap(
        const std::vector<age::Stanza>& stanzas,
        const std::vector<const age::Identity*>& identities) override {
        return runner_.unwrap(stanzas, identities);
    }

private:
    WindowPluginUser user_;
    plugins::PluginRunner runner_;
};

// "age-plugin-yubikey identity (installed)", or "(not installed)": how the Keys window lists a
// plugin's identity, whose recipient only its program knows.
std::string pluginIdentityLine(const age::Identity& identity);

}  // namespace kestrelle::dialogs
