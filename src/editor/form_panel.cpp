// SPDX-License-Identifier: MIT
#include "editor/form_panel.h"

namespace kestrelle::editor {

namespace {

// Words a document's form for display, joining encoding, mark, line ends and any kept bytes into
// one text; the encoding's name also labels an entry in Save As.
const char* lineEndName(text::LineEnd lineEnd) {
    switch (lineEnd) {
        case text::LineEnd::CrLf:
            return "CRLF";
        case text::LineEnd::Lf:
            return "LF";
        case text::LineEnd::Cr:
            return "CR";
        case text::LineEnd::Mixed:
            return "Mixed";
    }
    // Reached only by a value outside the four kinds, which shows as no name.
    return "";
}

}  // namespace

std::string encodingDisplayName(const std::string& encoding) {
    constexpr std::string_view kWindows = "WINDOWS-";
    // Only this exact capital prefix is respelled, so "WINDOWS-1252" gives "Windows-1252" and
    // "UTF-8" stays as it is.
    if (encoding.starts_with(kWindows)) return "Windows-" + encoding.substr(kWindows.size());
    return encoding;
}

std::string formPanelText(const text::TextForm& form) {
    std::string text = encodingDisplayName(form.encoding);
    if (form.byteOrderMark) text += " BOM";
    text += "  ";
    text += lineEndName(form.lineEnd);
    if (form.invalidBytesKept) text += "  invalid bytes kept";
    return text;
}

}  // namespace kestrelle::editor
