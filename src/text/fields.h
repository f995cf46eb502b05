// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::text {

// The fields being read, innermost last: each one's instruction, and how much text the document
// had shown when it started. A field whose result shows nothing shows what its instruction asks
// to show (a MACROBUTTON's text), as word processors do; no macro is ever run.
class Fields {
public:
    // \field in a group at `depth`, when the document had shown `shown` bytes; one field a group.
    void start(std::size_t depth, std::size_t shown);
    bool any() const { return !fields_.empty(); }
    void appendToInstruction(std::string_view utf8);  // to the innermost field's, if any
    // Ends the fields of the group at `depth` that ends now, the document having shown `shown`
    // bytes; what they show in place of an empty result.
    std::string end(std::size_t depth, std::size_t shown);

private:
    struct Field {
        std::size_t depth = 0;
        std::size_t shownBefore = 0;
        std::string instruction;
    };

    std::vector<Field> fields_;
};

}  // namespace kestrelle::text
