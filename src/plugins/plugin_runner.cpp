// SPDX-License-Identifier: MIT
#include "plugins/plugin_runner.h"

#include <algorithm>
#include <utility>

namespace kestrelle::plugins {
namespace {

// The keys grouped by their plugin, each group in the order of its first key.
template <class Key, class NameOf>
std::vector<std::pair<std::string, std::vector<const Key*>>> byPlugin(
    const std::vector<const Key*>& keys, NameOf nameOf) {
    std::vector<std::pair<std::string, std::vector<const Key*>>> groups;
    for (const Key* key : keys) {
        const std::string& name = nameOf(*key);
        // A linear search keeps the groups in order of first appearance, which a map sorted by
        // name would lose: keys of plugins b, a, b give the groups b (two keys) and a (one).
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& each) { return each.first == name; });
        // insert returns the new group's place; the end iterator held until now is no longer valid
        // after it.
        if (group == groups.end()) group = groups.insert(groups.end(), {name, {}});
        group->second.push_back(key);
    }
    return groups;
}

}  // namespace

PluginRunner::PluginRunner(PluginUser& user, PluginLimits limits, std::string searchPath)
    : user_(user), limits_(limits), searchPath_(std::move(searchPath)) {}

PluginRun PluginRunner::runOf(const std::string& pluginName) const {
    const std::string program = age::pluginProgramName(pluginName);
    const std::optional<std::string> path = findProgram(program, searchPath_);
    // Thrown as a PluginFailure so that unwrap can go on to the next plugin when this one is not
    // installed.
    if (!path) throw PluginFailure(notInstalled(program, searchPath_));
    return {program, *path, user_, limits_};
}

std::vector<age::Stanza> PluginRunner::wrap(const age::SecureBytes& fileKey,
                                            const std::vector<const age::Recipient*>& recipients) {
    std::vector<age::Stanza> stanzas;
    for (const auto& [name, group] :
         byPlugin(recipients,
                  [](const age::Recipient& key) -> const std::string& { return key.pluginName; })) {
        // Nothing is caught here, unlike in unwrap: one plugin's failure gives up the whole wrap,
        // so no caller receives stanzas that lack some of the recipients.
        std::vector<age::Stanza> wrapped = wrapWithPlugin(runOf(name), fileKey, group);
        std::move(wrapped.begin(), wrapped.end(), std::back_inserter(stanzas));
    }
    return stanzas;
}

std::optional<age::SecureBytes> PluginRunner::unwrap(
    const std::vector<age::Stanza>& stanzas, const std::vector<const age::Identity*>& identities) {
    std::optional<PluginFailure> firstFailure;
    for (const auto& [name, group] : byPlugin(
             identities,
             [](const age::Identity& key) -> const std::string& { return key.pluginName(); })) {
        try {
            // Each plugin is shown all the stanzas, but only its own identities. An empty result
            // is no failure, and the loop moves on.
            if (auto fileKey = unwrapWithPlugin(runOf(name), stanzas, group)) return fileKey;
        } catch (const PluginFailure& failure) {
            // Only PluginFailure is held back; another exception, such as the AgeError for a
            // damaged stanza, leaves at once.
            if (!firstFailure) firstFailure.emplace(failure);
        }
    }
    if (firstFailure) throw *firstFailure;
    return std::nullopt;
}

}  // namespace kestrelle::plugins
