// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/text_form.h"

namespace kestrelle::editor {

// What a recovery copy keeps besides the text: enough to give the document back as it was.
struct CopyNote {
    std::string path;  // the file the document came from or was saved to; empty for a new one
    text::TextForm form;
    bool encrypted = false;

    bool operator==(const CopyNote&) const = default;
};

// A copy is a file "<run>-<n>.recovery" in the recovery folder, named after the run that owns it
// (and holds "<run>.lock" while it lives) and numbered in that run, whose first line is its note:
//
//   kestrelle-recovery 1 <plain|age> <encoding> <bom|nobom> <crlf|lf|cr> <kept|nokept> <path>
//
// fields parted by one space, the path last (empty for a new document; "%" and a line feed in it
// as "%25" and "%0A"), ended by a line feed. The text follows as the control gives it: UTF-8,
// paragraphs parted by "\n". An encrypted document's copy ("age") has the note alone, and its
// text is "<name>.recovery.age", an age file under the document's passphrase.
std::string noteLine(const CopyNote& note);
// None when the line is no note of this program's.
std::optional<CopyNote> readNoteLine(std::string_view line);

inline constexpr std::string_view kCopyEnding = ".recovery";
inline constexpr std::string_view kEncryptedTextEnding = ".age";
// The longest note this program writes, with room to spare: a path of PATH_MAX bytes, each
// escaped, and the fields before it. A longer first line is no note.
inline constexpr std::size_t kLongestNote = 16 * 1024;

}  // namespace kestrelle::editor
