// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kestrelle::engine::testing {

// Compares by size and hash and, when they differ, names the first differing offset: printing
// multi-megabyte strings, or a line diff of them, would exhaust the memory instead.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected);

// A folder's files by name, each with its contents.
using Snapshot = std::map<std::string, std::string>;
::testing::AssertionResult sameSnapshot(const Snapshot& actual, const Snapshot& expected);

}  // namespace kestrelle::engine::testing
