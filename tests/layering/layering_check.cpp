// SPDX-License-Identifier: MIT
// Fails when a source file includes a header of a room it must not know, or when the table of
// rooms declares an arrow that no include uses.
//   layering_check <source root>
#include <iostream>

#include "layering/rooms.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: layering_check <source root>\n";
        return 64;
    }
    auto violations = kestrelle::layering::findViolations(argv[1]);
    const auto unused = kestrelle::layering::findUnusedArrows(argv[1]);
    violations.insert(violations.end(), unused.begin(), unused.end());
    for (const auto& violation : violations) {
        std::cerr << kestrelle::layering::describe(violation) << '\n';
    }
    return violations.empty() ? 0 : 1;
}
