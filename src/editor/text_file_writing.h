// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/files.h"
#include "text/text_encoding.h"
#include "text/text_form.h"
#include "text/text_pieces.h"

namespace kestrelle::editor {

// How much of the text is in the file so far, of all of it.
using TextWritten = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Replaces the file at the path with the text in the form, whole or not at all: encoded a piece
// at a time as it is written, so that Save holds the text and a few blocks, never the whole file
// beside it (nor, from a plain text's snapshot, the whole text), and made durable before it takes
// the file's name. Gives the first character the form's encoding has no place for, and then leaves
// the file as it was. Throws files::FileError. Runs on any thread; `written` is told on the same
// one.
std::optional<text::Unencodable> writeTextFile(files::Files& files, const std::string& path,
                                               text::TextPieces& text, const text::TextForm& form,
                                               std::filesystem::perms newFilePermissions,
                                               const TextWritten& written);

}  // namespace kestrelle::editor
