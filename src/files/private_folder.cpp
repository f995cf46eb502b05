// SPDX-License-Identifier: MIT
#include "files/private_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/files.h"

namespace kestrelle::files {

namespace fs = std::filesystem;

// Folder and file helpers that use the error-code forms of std::filesystem. Making and removing
// turn a failure into FileError, while listing ends quietly with what it has found so far.
void makePrivateFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // A folder that already exists is no error above, so its old permissions are replaced here
    // too.
    if (!error) fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) throw FileError("cannot make the folder " + path + ": " + error.message());
}

std::vector<std::string> filesEndingIn(const std::string& folder, std::string_view ending) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Kept apart from `error`, which would end the loop: an entry whose type cannot be read is
        // just skipped.
        std::error_code unknown;
        if (name.ends_with(ending) && entry->is_regular_file(unknown)) {
            found.push_back(entry->path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

void removeFile(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) throw FileError("cannot remove " + path + ": " + error.message());
}

}  // namespace kestrelle::files
