// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::editor {

// What a document is called where it is shown: its file's name, or "Untitled" for a new one.
std::string documentName(const std::string& path);

// A document's tab: its name, a "*" before it while it has unsaved changes, "(encrypted)" after
// it for an encrypted one ("*notes.txt (encrypted)").
std::string documentTabCaption(const std::string& path, bool modified, bool encrypted);

// The main window's title for the active document, as other editors give it: its name, a "*"
// before it while it has unsaved changes, "(encrypted)" after it for an encrypted one, then the
// program ("*notes.txt (encrypted) — Kestrelle v1.2").
std::string documentCaption(const std::string& path, bool modified, bool encrypted);

}  // namespace kestrelle::editor
