// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the RTF reader: it must return, without an exception, a model whose
// every run holds valid UTF-8 without control characters (a tab aside) and differs in format from
// the run before it.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "text/rtf_reader.h"
#include "text/utf8.h"

namespace {

namespace rich_text = kestrelle::text;

bool holdsControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c >= 0 && c < 0x20 && c != '\t'; });
}

bool isWellFormed(const kestrelle::text::Document& document) {
    for (const kestrelle::text::Paragraph& paragraph : document.paragraphs) {
        for (std::size_t i = 0; i < paragraph.runs.size(); ++i) {
            const kestrelle::text::Run& run = paragraph.runs[i];
            if (run.text.empty() || !kestrelle::text::isValidUtf8(run.text)) return false;
            if (holdsControlCharacters(run.text)) return false;
            if (!run.format || !kestrelle::text::isValidUtf8(run.format->fontFamily)) return false;
            if (i > 0 && *run.format == *paragraph.runs[i - 1].format) return false;
        }
    }
    return kestrelle::text::isValidUtf8(kestrelle::text::plainText(document));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto document =
            kestrelle::text::readRtf(std::string_view(reinterpret_cast<const char*>(data), size));
        if (!isWellFormed(document)) ::abort();
    } catch (const std::exception&) {
        ::abort();  // no input may make the reader throw
    }
    return 0;
}
