// SPDX-License-Identifier: MIT
#include "editor/recent_files.h"

#include <algorithm>
#include <filesystem>

namespace kestrelle::editor {

namespace {

// Keeps the recent files as two lists in the settings, one of paths and one marking which of them
// are encrypted, and turns them into menu captions. Both lists are read afresh on each call and
// nothing is cached. Changes go through store(), which keeps the marks within the paths.
constexpr const char* kListKey = "recentFiles/list";
constexpr const char* kEncryptedKey = "recentFiles/encrypted";
constexpr const char* kKeepKey = "recentFiles/keep";

// Compares the exact text, so two spellings of one file count as two entries.
bool holds(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

void erase(std::vector<std::string>& paths, const std::string& path) {
    std::erase(paths, path);
}

// A menu caption shows "&&" as "&" and takes a lone "&" for the access key.
std::string shownInMenu(std::string text) {
    // The step of 2 passes the pair just made: "a&b" becomes "a&&b" and the search resumes at "b".
    // A step of 1 would find the added "&" again and never end.
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 2)) {
        text.insert(at, 1, '&');
    }
    return text;
}

}  // namespace

bool RecentFiles::kept() const {
    // Only the exact text "false" turns the list off; a missing setting keeps it on.
    return settings_.text(kKeepKey, "true") != "false";
}

std::vector<std::string> RecentFiles::paths() const {
    if (!kept()) return {};
    std::vector<std::string> paths = settings_.list(kListKey);
    // Only ever shortens: an unguarded resize would pad a short list with empty paths.
    if (paths.size() > kMost) paths.resize(kMost);
    return paths;
}

void RecentFiles::add(const std::string& path, bool encrypted) {
    if (!kept()) return;
    std::vector<std::string> paths = this->paths();
    std::vector<std::string> secret = settings_.list(kEncryptedKey);
    // Erasing first moves a known file to the front instead of listing it twice, and drops an
    // encrypted mark that may no longer hold.
    erase(paths, path);
    erase(secret, path);
    paths.insert(paths.begin(), path);
    if (paths.size() > kMost) paths.resize(kMost);
    if (encrypted) secret.push_back(path);
    store(paths, secret);
}

void RecentFiles::remove(const std::string& path) {
    // Reads the setting directly rather than through paths(), so a file can be removed even while
    // the list is turned off.
    std::vector<std::string> paths = settings_.list(kListKey);
    std::vector<std::string> secret = settings_.list(kEncryptedKey);
    erase(paths, path);
    erase(secret, path);
    store(paths, secret);
}

void RecentFiles::store(const std::vector<std::string>& paths,
                        const std::vector<std::string>& encrypted) {
    // Drops marks whose path has fallen off the list, so that list cannot grow without end.
    std::vector<std::string> listed;
    for (const std::string& path : encrypted) {
        if (holds(paths, path)) listed.push_back(path);
    }
    settings_.setList(kListKey, paths);
    settings_.setList(kEncryptedKey, listed);
}

std::vector<std::string> RecentFiles::captions() const {
    const std::vector<std::string> secret = settings_.list(kEncryptedKey);
    std::vector<std::string> captions;
    for (const std::string& path : paths()) {
        const std::filesystem::path file(path);
        std::string caption =
            "&" + std::to_string(captions.size() + 1) + " " + shownInMenu(file.filename().string());
        // The folder is shown only for files not marked as encrypted.
        if (!holds(secret, path)) caption += " (" + shownInMenu(file.parent_path().string()) + ")";
        captions.push_back(std::move(caption));
    }
    return captions;
}

}  // namespace kestrelle::editor
