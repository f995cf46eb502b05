// SPDX-License-Identifier: MIT
#include "files/whole_file.h"

#include <system_error>

#include "files/block.h"
#include "files/bytes.h"
#include "files/source_reader.h"

namespace kestrelle::files {

// Moves whole files between memory and a Files object. The readers open the path, then gather
// bytes until the source gives no more; readWholeFile tells a path with nothing at it from other
// failures to open. The writers create an output, write to it once and commit last, so a write
// that throws never reaches the commit.
std::string readWholeFile(Files& files, const std::string& path) {
    std::unique_ptr<InputFile> file;
    try {
        file = files.openForReading(path);
    } catch (const FileError& error) {
        // Passing an error_code keeps these queries from throwing errors of their own in place of
        // the caught one. A link whose target is gone counts as nothing there.
        std::error_code unknown;
        const bool nothingThere =
            std::filesystem::symlink_status(path, unknown).type() ==
                std::filesystem::file_type::not_found ||
            (std::filesystem::is_symlink(path, unknown) && !std::filesystem::exists(path, unknown));
        if (nothingThere) throw MissingFile(error.what());
        throw;
    }
    std::string bytes;
    bytes.reserve(file->lengthWhenOpened());
    SourceReader reader(*file, path);
    Block block;
    for (auto piece = reader.next(block); !piece.empty(); piece = reader.next(block)) {
        bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    }
    return bytes;
}

FileStart readFileStart(Files& files, const std::string& path, std::size_t limit) {
    const std::unique_ptr<InputFile> file = files.openForReading(path);
    FileStart start{.bytes = std::string(limit, '\0'), .length = file->lengthWhenOpened()};
    std::size_t filled = 0;
    // A read may give fewer bytes than asked for, so only the limit or a read of 0 ends the loop.
    while (filled < limit) {
        const std::size_t read = file->read(std::span(
            reinterpret_cast<unsigned char*>(start.bytes.data()) + filled, limit - filled));
        if (read == 0) break;
        filled += read;
    }
    // Drops the unfilled zeros: with a limit of 100 and a file of 40 bytes, 40 remain.
    start.bytes.resize(filled);
    return start;
}

void writeWholeFile(Files& files, const std::string& path, std::string_view bytes,
                    std::filesystem::perms newFilePermissions) {
    const auto output = files.createReplacing(path, newFilePermissions);
    output->write(bytesOf(bytes));
    output->commit();
}

void writeNewWholeFile(Files& files, const std::string& path, std::span<const unsigned char> bytes,
                       std::filesystem::perms permissions) {
    const auto output = files.createNew(path, permissions);
    output->write(bytes);
    output->commit();
}

}  // namespace kestrelle::files
