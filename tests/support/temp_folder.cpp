// SPDX-License-Identifier: MIT
#include "support/temp_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kestrelle::test_support {

// Makes a uniquely named folder, reads and writes files by names relative to it, and deletes the
// tree on destruction. The members pass full paths to the free functions readFile and writeFile,
// which throw when a file cannot be opened or written.
TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "kestrelle-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    root_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
        // The iterator enters a folder only after this body has restored its permissions. Links
        // are left out, since permissions follows them and would change a folder outside the tree.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    writeFile(root_ / name, bytes);
}

std::string TempFolder::read(const std::string& name) const {
    return readFile(root_ / name);
}

bool TempFolder::exists(const std::string& name) const {
    return std::filesystem::exists(root_ / name);
}

std::vector<std::string> TempFolder::names(const std::string& inside) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / inside)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing here makes a late write error visible, which the stream's destructor would swallow;
    // a failed open also ends up here.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kestrelle::test_support
