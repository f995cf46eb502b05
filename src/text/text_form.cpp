// SPDX-License-Identifier: MIT
#include "text/text_form.h"

#include "text/utf8.h"

namespace kestrelle::text {

namespace {

struct LineEndCounts {
    std::size_t crLf = 0;
    std::size_t lf = 0;
    std::size_t cr = 0;
};

LineEndCounts countLineEnds(std::string_view text) {
    LineEndCounts counts;
    auto& [crLf, lf, cr] = counts;
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
         at = text.find_first_of("\r\n", at + 1)) {
        if (text[at] == '\n') {
            ++lf;
        } else if (at + 1 < text.size() && text[at + 1] == '\n') {
            ++crLf;
            ++at;
        } else {
            ++cr;
        }
    }
    return counts;
}

}  // namespace

LineEnd mostFrequentLineEnd(std::string_view text) {
    const auto [crLf, lf, cr] = countLineEnds(text);
    if (crLf >= lf && crLf >= cr) return LineEnd::CrLf;
    return lf >= cr ? LineEnd::Lf : LineEnd::Cr;
}

LineEnd lineEndOf(std::string_view text) {
    const auto [crLf, lf, cr] = countLineEnds(text);
    const int kinds = (crLf > 0 ? 1 : 0) + (lf > 0 ? 1 : 0) + (cr > 0 ? 1 : 0);
    return kinds > 1 ? LineEnd::Mixed : mostFrequentLineEnd(text);
}

std::string withKeptCarriageReturns(std::string_view text) {
    std::string kept;
    kept.reserve(text.size() + text.size() / 16);
    for (const char byte : text) {
        if (byte == '\r') {
            appendUtf8(kept, kKeptCarriageReturn);
        } else {
            kept.push_back(byte);
        }
    }
    return kept;
}

}  // namespace kestrelle::text
