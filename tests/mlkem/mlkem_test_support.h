// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace kestrelle::mlkem::testing {

using Bytes = std::vector<std::uint8_t>;

Bytes fromHex(const std::string& hex);
std::string toHex(std::span<const std::uint8_t> bytes);

// A file of the test data, by its path below the tests' folder; a .gz one inflated.
std::string testData(const std::string& name);

// The "name = value" lines of a vector file, in order; a blank line ends one vector.
using Vector = std::map<std::string, std::string>;
std::vector<Vector> vectorsOf(const std::string& text);

}  // namespace kestrelle::mlkem::testing
