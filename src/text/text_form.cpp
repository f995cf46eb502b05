// SPDX-License-Identifier: MIT
#include "text/text_form.h"

namespace kestrelle::text {

// Counts the three kinds of line end in one pass over the text, then compares the totals; LF wins
// a tie with CR alone.
LineEnd mostFrequentLineEnd(std::string_view text) {
    std::size_t crLf = 0;
    std::size_t lf = 0;
    std::size_t cr = 0;
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
         at = text.find_first_of("\r\n", at + 1)) {
        if (text[at] == '\n') {
            ++lf;
        } else if (at + 1 < text.size() && text[at + 1] == '\n') {
            ++crLf;
            // Steps over the LF of the pair, so that "\r\n" counts once as CR LF and not again as
            // LF.
            ++at;
        } else {
            ++cr;
        }
    }
    if (crLf >= lf && crLf >= cr) return LineEnd::CrLf;
    return lf >= cr ? LineEnd::Lf : LineEnd::Cr;
}

}  // namespace kestrelle::text
