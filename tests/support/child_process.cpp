// SPDX-License-Identifier: MIT
#include "support/child_process.h"

#include <spawn.h>
#include <unistd.h>

#include <algorithm>

namespace kestrelle::test_support {

namespace {

// Starts child processes with an environment a test controls. Strings stay owned by vectors, and
// the pointers made here only borrow their buffers, so the vector passed in must stay alive and
// unchanged until the spawn call returns. The null at the end is needed because posix_spawn takes
// no count.
std::vector<char*> nullEnded(std::vector<std::string>& entries) {
    std::vector<char*> pointers;
    for (std::string& entry : entries) pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::vector<std::string> environmentWith(std::initializer_list<std::string_view> dropped,
                                         const std::vector<std::string>& added) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        // A prefix match: "XDG_" drops every variable that starts so. With no prefixes, none_of is
        // true and everything stays.
        if (std::none_of(dropped.begin(), dropped.end(),
                         [entry](std::string_view name) { return entry.starts_with(name); })) {
            environment.emplace_back(entry);
        }
    }
    environment.insert(environment.end(), added.begin(), added.end());
    return environment;
}

// posix_spawn, not fork: the tests' processes run Qt's threads, and a forked copy of them may
// hold a lock that no thread will release.
pid_t startChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment) {
    // Copied because argv and envp take pointers to non-const characters, which const strings do
    // not give.
    std::vector<std::string> argumentsCopy = arguments;
    std::vector<std::string> environmentCopy = environment;
    const std::vector<char*> argv = nullEnded(argumentsCopy);
    const std::vector<char*> envp = nullEnded(environmentCopy);
    pid_t child = -1;
    // The program is a path, not looked up in PATH.
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return child;
}

}  // namespace kestrelle::test_support
