// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::test_support {

// This process's environment without the variables whose entries start with one of `dropped`
// ("HOME=", "XDG_"), then `added`: what a child started as the user would be starts with.
std::vector<std::string> environmentWith(std::initializer_list<std::string_view> dropped,
                                         const std::vector<std::string>& added);

// Starts `program` with `arguments` (the first is its own name) and exactly `environment`;
// gives the child's process id, or -1 when it could not be started.
pid_t startChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment);

}  // namespace kestrelle::test_support
