// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text_box.h"

namespace kestrelle::editor {

// What comes back at the next start: the documents that have a file, in the order of their
// tabs, each with its caret, and which one was active. No text of any document is in it.
struct SessionDocument {
    std::string path;
    platform::CaretPlace caret;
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
//   kestrelle-session 1
//   active <place>
//   doc <line> <column> <plain|age> <path>
//
// fields parted by one space, the path last as path_line.h writes it, each line ended by a line
// feed.
std::string sessionText(const Session& session);
// None when the text is no session of this program's; a line it cannot read is left out.
std::optional<Session> readSession(std::string_view text);

}  // namespace kestrelle::editor
