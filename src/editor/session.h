// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text_box.h"

namespace kestrelle::editor {

// What comes back at the next start: the documents that have a file, in the order of their
// tabs, each with its caret and the line shown at its top, and which one was active; with
// session/keepUnsaved, the unsaved documents too, by their recovery copies. No text of any
// document is in it.
struct SessionDocument {
    std::string path;  // of its file; for an unsaved document, empty
    // An unsaved document's recovery copy, by its name in the recovery folder; empty otherwise.
    std::string copy;
    platform::CaretPlace caret;
    long topLine = 1;
    bool encrypted = false;  // comes back locked, decrypted only when unlocked
    bool operator==(const SessionDocument&) const = default;
};
struct Session {
    std::vector<SessionDocument> documents;
    std::size_t active = 0;
    bool operator==(const Session&) const = default;
};

// The session file:
//
//   kestrelle-session 2
//   active <place>
//   doc <line> <column> <top line> <plain|age> <path>
//   unsaved <line> <column> <top line> <plain|age> <copy's name>
//
// fields parted by one space, the path or name last as path_line.h writes it, each line ended by
// a line feed.
std::string sessionText(const Session& session);
// None when the text is no session of this program's; a line it cannot read is left out.
std::optional<Session> readSession(std::string_view text);

}  // namespace kestrelle::editor
