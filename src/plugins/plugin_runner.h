// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "age/plugin_keys.h"
#include "plugins/plugin_channel.h"
#include "plugins/plugin_programs.h"
#include "plugins/plugin_user.h"
#include "plugins/state_machines.h"

// Runs the programs of age plugins for the age room: one run of each plugin for all its keys,
// its program found on the search path, its requests put to the user.
namespace kestrelle::plugins {

class PluginRunner final : public age::PluginKeys {
public:
    explicit PluginRunner(PluginUser& user, PluginLimits limits = {},
                          std::string searchPath = defaultSearchPath());

    // Throws PluginFailure: a plugin that is not installed, or refused.
    std::vector<age::Stanza> wrap(const age::SecureBytes& fileKey,
                                  const std::vector<const age::Recipient*>& recipients) override;
    // Each plugin in turn, in the order of its first identity, until one opens a stanza; a
    // plugin that fails leaves the others to try, and when none opens one the first failure
    // is thrown (PluginFailure).
    std::optional<age::SecureBytes> unwrap(
        const std::vector<age::Stanza>& stanzas,
        const std::vector<const age::Identity*>& identities) override;

private:
    PluginRun runOf(const std::string& pluginName) const;

    PluginUser& user_;
    PluginLimits limits_;
    std::string searchPath_;
};

}  // namespace kestrelle::plugins
