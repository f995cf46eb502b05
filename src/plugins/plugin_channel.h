// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "age/secure_bytes.h"
#include "plugins/plugin_process.h"
#include "plugins/plugin_user.h"

// The plugin protocol's stanzas over a plugin's pipes: "-> " and the command's words on a
// line, then its data in Base64 lines of 64 characters, the last one shorter (empty when need
// be), as the age header writes stanzas. Everything read is bounded: a line, a body, the
// commands of a conversation, and the time the plugin may keep us waiting. What the plugin
// says on its standard error is kept (its end) for the message when it fails.
namespace kestrelle::plugins {

// The bounds of one conversation with a plugin.
struct PluginLimits {
    // How long the plugin may keep the program waiting for each of its commands, and for
    // taking ours: a hardware key may wait for a touch. A question open to the user does not
    // count.
    std::chrono::milliseconds waitLimit{std::chrono::minutes(2)};
    // How long it may take to end once all is said.
    std::chrono::milliseconds endLimit{std::chrono::seconds(2)};
};

inline constexpr std::size_t kLongestLine = 16 * 1024;  // a post-quantum share is 1.5 KiB
inline constexpr std::size_t kLongestBody = 64 * 1024;
inline constexpr std::size_t kMostCommands = 1024;  // in one conversation, from the plugin
inline constexpr std::size_t kKeptErrorText = 4096;

// One stanza of the conversation; its data in locked memory (a file key, a PIN).
struct Command {
    std::vector<std::string> words;  // the first is the command
    age::SecureBytes body{0};

    const std::string& name() const { return words.front(); }
};

// Refuses the conversation, saying why: the plugin broke the protocol, went silent, or
// ended. The message names the program and ends with what it wrote on its standard error.
class PluginFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PluginChannel {
public:
    // Starts the program at `path` for the state machine ("recipient-v1", "identity-v1").
    PluginChannel(const std::string& program, const std::string& path,
                  const std::string& stateMachine, PluginUser& user, PluginLimits limits);
    ~PluginChannel();
    PluginChannel(const PluginChannel&) = delete;
    PluginChannel& operator=(const PluginChannel&) = delete;

    void send(std::string_view name, const std::vector<std::string>& words = {},
              std::span<const unsigned char> body = {});
    // The plugin's next command; while `standing` is not empty, it is the plugin's message the
    // user sees meanwhile.
    Command receive(const std::string& standing = {});

    // Lets the plugin end, once all is said.
    void finish();

    // Throws PluginFailure: "age-plugin-x: why", then the end of what it wrote on its standard
    // error.
    [[noreturn]] void refuse(const std::string& why);

    const std::string& program() const { return program_; }
    PluginUser& user() { return user_; }

private:
    // Reads what the pipes hold; false once the plugin's output has ended.
    bool readAvailable();
    void readErrors();
    std::optional<Command> takeCommand();
    // The descriptor, with the standard error for as long as it is open.
    Awaited watching(WatchedDescriptor descriptor, const std::string& standing) const;

    std::string program_;
    PluginUser& user_;
    PluginLimits limits_;
    std::unique_ptr<PluginProcess> process_;
    age::SecureBytes received_;  // the unparsed output, which may hold a file key
    std::size_t held_ = 0;
    bool outputEnded_ = false;
    std::string errorText_;
    bool errorsEnded_ = false;
    std::size_t commands_ = 0;
};

}  // namespace kestrelle::plugins
