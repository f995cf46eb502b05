// SPDX-License-Identifier: MIT
#pragma once

#include "plugins/plugin_user.h"

namespace kestrelle::cli {

// A plugin's requests on the terminal, as age puts them: its messages shown there (or on
// standard error, without one), its questions asked there, a secret without echo; without a
// terminal a question gets no answer, and the plugin hears so.
class TerminalPluginUser final : public plugins::PluginUser {
public:
    bool showMessage(const std::string& program, const std::string& message) override;
    std::optional<bool> confirm(const std::string& program, const std::string& message,
                                const std::string& yes, const std::string& no) override;
    std::optional<std::string> requestPublic(const std::string& program,
                                             const std::string& message) override;
    std::optional<age::SecureBytes> requestSecret(const std::string& program,
                                                  const std::string& message) override;
    plugins::WaitEnd wait(const plugins::Awaited& awaited,
                          const std::function<bool()>& progressed) override;
};

}  // namespace kestrelle::cli
