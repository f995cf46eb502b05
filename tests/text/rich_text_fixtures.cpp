// SPDX-License-Identifier: MIT
#include "rich_text_fixtures.h"

#include <algorithm>

#include "text/utf8.h"

namespace kestrelle::text::fixtures {

std::string documentWithBody(std::string_view body) {
    std::string rtf =
        R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033)"
        R"({\fonttbl{\f0\froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;})"
        R"({\f1\fswiss\fcharset0\fprq2{\*\falt Helvetica}Arial;})"
        R"({\f2\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f3\fswiss\fcharset204 Arial Cyr;}})"
        R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
        R"({\stylesheet{\ql \li0\ri0\widctlpar\f0\fs24 \snext0 Normal;})"
        R"({\s1\ql\sb240\b\f1\fs32 \sbasedon0 \snext0 heading 1;}})"
        R"({\info{\title A title}{\author An author}{\creatim\yr2024\mo1\dy2}})"
        R"({\*\generator Some Writer 1.0;}\viewkind4\uc1)"
        "\n";
    rtf.append(body);
    rtf.append("}\n");
    return rtf;
}

namespace {

bool holdsControlCharacters(std::string_view text) {
    // Where char is signed, the bytes of multi-byte characters are negative and would pass for
    // control characters without the test against zero.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c >= 0 && c < 0x20 && c != '\t'; });
}

}  // namespace

bool isWellFormed(const Document& document) {
    for (const Paragraph& paragraph : document.paragraphs) {
        for (std::size_t i = 0; i < paragraph.runs.size(); ++i) {
            const Run& run = paragraph.runs[i];
            if (run.text.empty() || !isValidUtf8(run.text)) return false;
            if (!run.format || !isValidUtf8(run.format->fontFamily)) return false;
            if (holdsControlCharacters(run.text)) return false;
            // Compares by value, so equal formats in two separate objects fail too.
            if (i > 0 && *run.format == *paragraph.runs[i - 1].format) return false;
        }
    }
    return true;
}

}  // namespace kestrelle::text::fixtures
