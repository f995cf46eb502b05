// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "age/secure_bytes.h"

// What a plugin asks of the user, and how the program waits for it: the terminal's way in
// kestrelle-cli, the windows' way in the desktop program. Every call names the plugin's
// program ("age-plugin-yubikey") for the user.
namespace kestrelle::plugins {

// A descriptor of the plugin's pipes that the wait watches: readable, or writable.
struct WatchedDescriptor {
    int fd = -1;
    bool forWriting = false;
};

struct Awaited {
    std::string program;  // "age-plugin-yubikey"
    // The plugin's last message ("Touch your YubiKey"), which stands until the plugin says
    // something more; empty when none stands.
    std::string message;
    std::vector<WatchedDescriptor> descriptors;
    std::chrono::milliseconds timeLimit{};  // how long the plugin may keep the program waiting
};

enum class WaitEnd {
    Progressed,  // what was awaited has come
    TimeUp,
    Cancelled,  // the user gave up waiting
};

class PluginUser {
public:
    virtual ~PluginUser() = default;

    // The plugin's message to the user. False when it cannot be shown.
    virtual bool showMessage(const std::string& program, const std::string& message) = 0;
    // The plugin's question with its two answers (`no` may be empty: one answer only): true
    // for `yes`; empty when it cannot be asked or the user gave no answer.
    virtual std::optional<bool> confirm(const std::string& program, const std::string& message,
                                        const std::string& yes, const std::string& no) = 0;
    // A value the plugin needs, which may be shown as it is typed; empty when none is given.
    virtual std::optional<std::string> requestPublic(const std::string& program,
                                                     const std::string& message) = 0;
    // A secret or PIN the plugin needs, in locked memory; empty when none is given.
    virtual std::optional<age::SecureBytes> requestSecret(const std::string& program,
                                                          const std::string& message) = 0;
    // Calls `progressed` each time one of the descriptors is ready, until it returns true;
    // throws what it threw. The plugin runs in its own process meanwhile.
    virtual WaitEnd wait(const Awaited& awaited, const std::function<bool()>& progressed) = 0;
};

// Waits by poll(2) on the calling thread: for a program with no event loop of its own.
WaitEnd waitByPolling(const Awaited& awaited, const std::function<bool()>& progressed);

}  // namespace kestrelle::plugins
