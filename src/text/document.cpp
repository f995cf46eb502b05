// SPDX-License-Identifier: MIT
#include "text/document.h"

namespace kestrelle::text {

// Flattens paragraphs to plain text: each line separator inside a run becomes a newline, and one
// newline goes between paragraphs.
void appendPlainText(std::string& text, const Paragraph& paragraph) {
    for (const Run& run : paragraph.runs) {
        std::string_view rest = run.text;
        for (auto at = rest.find(kLineSeparatorUtf8); at != std::string_view::npos;
             at = rest.find(kLineSeparatorUtf8)) {
            text.append(rest.substr(0, at));
            text.push_back('\n');
            rest.remove_prefix(at + kLineSeparatorUtf8.size());
        }
        text.append(rest);
    }
}

std::string plainText(const Document& document) {
    std::string text;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        // Paragraphs "a" and "b" give "a", a newline, "b", with none at the end; no paragraphs
        // give an empty text.
        if (i > 0) text.push_back('\n');
        appendPlainText(text, document.paragraphs[i]);
    }
    return text;
}

}  // namespace kestrelle::text
