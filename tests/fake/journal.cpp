// SPDX-License-Identifier: MIT
#include "fake/journal.h"

#include <algorithm>

namespace kestrelle::fake {

// A line equal to the prefix yields an empty string, and no match at all yields an empty list.
std::vector<std::string> linesAfter(const Journal& journal, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : journal) {
        if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

testing::AssertionResult inOrder(const Journal& journal,
                                 std::initializer_list<std::string> expected) {
    auto next = journal.begin();
    for (const std::string& line : expected) {
        // The search resumes at `next`, not at the beginning, so lines already passed cannot
        // match: in the journal "a", "b", expecting "b" and then "a" fails at "a".
        next = std::find(next, journal.end(), line);
        if (next == journal.end()) {
            auto failure = testing::AssertionFailure();
            failure << "\"" << line << "\" not found in order; the journal was:";
            for (const std::string& seen : journal) failure << "\n  " << seen;
            return failure;
        }
        // Stepping past the match makes a line that is expected twice need two entries.
        ++next;
    }
    return testing::AssertionSuccess();
}

}  // namespace kestrelle::fake
