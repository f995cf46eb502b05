// SPDX-License-Identifier: MIT
#include "editor/document_caption.h"

#include <filesystem>

#include "editor/main_window_design.h"

namespace kestrelle::editor {

namespace {
// Each caption is built from the one before it, so a changed mark shows in both the tab and the
// window's title.
constexpr const char* kUntitled = "Untitled";
constexpr const char* kModifiedMark = "*";
constexpr const char* kEncryptedMark = " (encrypted)";
constexpr const char* kNameAndProgram = " \u2014 ";  // an em dash between them
}  // namespace

std::string documentName(const std::string& path) {
    // Only the last part of the path is kept: "/tmp/a/notes.txt" gives "notes.txt". An empty path
    // means the document has no file yet.
    return path.empty() ? std::string(kUntitled) : std::filesystem::path(path).filename().string();
}

std::string documentTabCaption(const std::string& path, bool modified, bool encrypted) {
    return (modified ? kModifiedMark : "") + documentName(path) + (encrypted ? kEncryptedMark : "");
}

std::string documentCaption(const std::string& path, bool modified, bool encrypted) {
    return documentTabCaption(path, modified, encrypted) + kNameAndProgram + kMainCaption;
}

}  // namespace kestrelle::editor
