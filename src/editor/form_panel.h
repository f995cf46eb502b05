// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "text/text_form.h"

namespace kestrelle::editor {

// The status bar's words for the form a document is saved in: "UTF-8  CRLF",
// "UTF-16LE BOM  LF", "UTF-8  LF  invalid bytes kept".
std::string formPanelText(const text::TextForm& form);

// An encoding as users know it: iconv spells the code pages in capitals ("WINDOWS-1252").
std::string encodingDisplayName(const std::string& encoding);

}  // namespace kestrelle::editor
