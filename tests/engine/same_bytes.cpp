// SPDX-License-Identifier: MIT
#include "same_bytes.h"

#include <algorithm>
#include <functional>

namespace kestrelle::engine::testing {

::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // With both ends given, the search stops at the end of the shorter string: "ab" against "abc"
    // differs at offset 2.
    const auto differing =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const std::hash<std::string> hash;
    return ::testing::AssertionFailure()
           << "sizes " << actual.size() << " and " << expected.size() << ", hashes " << std::hex
           << hash(actual) << " and " << hash(expected) << std::dec
           << ", first difference at offset " << (differing.first - actual.begin());
}

::testing::AssertionResult sameSnapshot(const Snapshot& actual, const Snapshot& expected) {
    // This pass finds files that are gone or changed, but it can't see a file that only the actual
    // folder has. The loop after it looks for those, so the two together require the same set of
    // names.
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end()) return ::testing::AssertionFailure() << name << " is missing";
        // The result is kept so that its message, with sizes and offset, can follow the file's
        // name.
        if (auto same = sameBytes(found->second, bytes); !same)
            return ::testing::AssertionFailure() << name << ": " << same.message();
    }
    for (const auto& [name, bytes] : actual)
        if (!expected.contains(name)) return ::testing::AssertionFailure() << name << " is new";
    return ::testing::AssertionSuccess();
}

}  // namespace kestrelle::engine::testing
