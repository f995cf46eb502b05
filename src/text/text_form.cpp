// SPDX-License-Identifier: MIT
#include "text/text_form.h"

#include <cstring>

#include "services/secret_text.h"
#include "text/utf8.h"

namespace kestrelle::text {

namespace {

struct LineEndCounts {
    std::size_t crLf = 0;
    std::size_t lf = 0;
    std::size_t cr = 0;
};

// How many times `byte` occurs in the text; with `afterCr`, also how many of them follow a CR.
std::size_t countByte(std::string_view text, char byte, std::size_t* afterCr = nullptr) {
    std::size_t count = 0;
    if (text.empty()) return count;  // memchr takes no null pointer, even for no bytes
    const char* const end = text.data() + text.size();
    for (const char* at = text.data();
         (at = static_cast<const char*>(
              std::memchr(at, byte, static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++count;
        if (afterCr != nullptr && at != text.data() && at[-1] == '\r') ++*afterCr;
    }
    return count;
}

// memchr's vector search, line by line: a tenth of the time of looking at each byte for
// either line end, which every opened file pays.
LineEndCounts countLineEnds(std::string_view text) {
    LineEndCounts counts;
    const std::size_t lineFeeds = countByte(text, '\n', &counts.crLf);
    counts.lf = lineFeeds - counts.crLf;
    counts.cr = countByte(text, '\r') - counts.crLf;
    return counts;
}

LineEnd mostFrequent(const LineEndCounts& counts) {
    const auto [crLf, lf, cr] = counts;
    if (crLf >= lf && crLf >= cr) return LineEnd::CrLf;
    return lf >= cr ? LineEnd::Lf : LineEnd::Cr;
}

}  // namespace

LineEnd mostFrequentLineEnd(std::string_view text) {
    return mostFrequent(countLineEnds(text));
}

LineEnd lineEndOf(std::string_view text) {
    const LineEndCounts counts = countLineEnds(text);
    const int kinds = (counts.crLf > 0 ? 1 : 0) + (counts.lf > 0 ? 1 : 0) + (counts.cr > 0 ? 1 : 0);
    return kinds > 1 ? LineEnd::Mixed : mostFrequent(counts);
}

template <typename Text>
Text withKeptCarriageReturns(std::string_view text) {
    std::string keptCarriageReturn;
    appendUtf8(keptCarriageReturn, kKeptCarriageReturn);
    Text kept;
    kept.reserve(text.size() + text.size() / 16);
    for (const char byte : text) {
        if (byte == '\r') {
            kept.append(keptCarriageReturn);
        } else {
            kept.push_back(byte);
        }
    }
    return kept;
}

template std::string withKeptCarriageReturns(std::string_view text);
template services::SecretText withKeptCarriageReturns(std::string_view text);

}  // namespace kestrelle::text
