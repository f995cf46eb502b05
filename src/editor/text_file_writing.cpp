// SPDX-License-Identifier: MIT
#include "editor/text_file_writing.h"

#include <memory>

#include "files/block_output.h"
#include "files/bytes.h"

namespace kestrelle::editor {

namespace {

// Small enough that the writing holds under a MiB beside the text, large enough that the writer
// thread keeps up with the encoding.
constexpr std::size_t kSaveBlockSize = 256 * 1024;

}  // namespace

std::optional<text::Unencodable> writeTextFile(files::Files& files, const std::string& path,
                                               text::TextPieces& text, const text::TextForm& form,
                                               std::filesystem::perms newFilePermissions,
                                               const TextWritten& written) {
    const std::unique_ptr<files::OutputFile> output =
        files.createReplacing(path, newFilePermissions);
    // Its blocks go to the file on a thread of their own while the next piece is encoded.
    files::BlockOutput blocks(*output, kSaveBlockSize);
    const std::optional<text::Unencodable> unencodable =
        text::encodeTextInPieces(text, form, [&](std::string_view piece, std::uint64_t textDone) {
            blocks.put(files::bytesOf(piece));
            if (written) written(textDone, text.total());
        });
    if (unencodable) return unencodable;  // the output goes, and the file stays as it was
    blocks.finish();
    output->commit();
    return std::nullopt;
}

}  // namespace kestrelle::editor
