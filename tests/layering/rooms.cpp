// SPDX-License-Identifier: MIT
#include "layering/rooms.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>

namespace kestrelle::layering {

namespace {

struct Room {
    std::string_view folder;             // under the source root
    std::vector<std::string_view> uses;  // the rooms directly below it
    bool standsOnQt = false;
};

// The arrows between rooms. A room may include its own headers and those of every room it
// reaches by following the arrows down.
const std::vector<Room> kRooms = {
    {"app", {"start", "platform/qt"}, true},
    {"start", {"editor"}},
    {"editor", {"windows", "printing", "dialogs"}},
    {"windows", {"engine", "age", "platform"}},
    {"printing", {"engine", "age", "platform"}},
    {"dialogs", {"engine", "age", "platform"}},
    {"cli", {"engine", "age", "services"}},
    {"platform/qt", {"platform"}, true},
    {"platform", {"services"}},
    {"engine", {"services"}},
    {"age", {"engine", "services"}},
    {"services", {}},
};

const Room* roomNamed(std::string_view folder) {
    for (const Room& room : kRooms) {
        if (room.folder == folder) return &room;
    }
    return nullptr;
}

// The room that holds a path relative to the source root: the longest room folder it lies in.
const Room* roomOf(const std::filesystem::path& relative) {
    const Room* found = nullptr;
    for (const Room& room : kRooms) {
        const std::filesystem::path folder(room.folder);
        const bool inside =
            std::mismatch(folder.begin(), folder.end(), relative.begin(), relative.end()).first ==
            folder.end();
        if (inside && (found == nullptr || room.folder.size() > found->folder.size())) {
            found = &room;
        }
    }
    return found;
}

std::set<std::string_view> reachableFrom(const Room& start) {
    std::set<std::string_view> reached{start.folder};
    std::vector<const Room*> pending{&start};
    while (!pending.empty()) {
        const Room* room = pending.back();
        pending.pop_back();
        for (std::string_view below : room->uses) {
            if (reached.insert(below).second) pending.push_back(roomNamed(below));
        }
    }
    return reached;
}

bool isSource(const std::filesystem::path& path) {
    return path.extension() == ".h" || path.extension() == ".cpp";
}

// Qt's headers are named <QWidget>, <QtCore/QObject> and so on; the standard library's and the
// system's are lower case.
bool isQtHeader(const std::string& name) {
    return !name.empty() && name.front() == 'Q';
}

// Where a quoted include is found: beside the including file first, then under the source
// root, as the compiler looks. None for headers outside the sources (generated, system).
std::optional<std::filesystem::path> resolve(const std::filesystem::path& sourceRoot,
                                             const std::filesystem::path& includingFile,
                                             const std::string& name, bool quoted) {
    std::vector<std::filesystem::path> candidates;
    if (quoted) candidates.push_back(includingFile.parent_path() / name);
    candidates.push_back(sourceRoot / name);
    for (const auto& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate)) {
            return std::filesystem::weakly_canonical(candidate).lexically_relative(
                std::filesystem::weakly_canonical(sourceRoot));
        }
    }
    return std::nullopt;
}

void checkFile(const std::filesystem::path& sourceRoot, const std::filesystem::path& file,
               std::vector<Violation>& violations) {
    const std::filesystem::path relative = file.lexically_relative(sourceRoot);
    const Room* room = roomOf(relative);
    if (room == nullptr) {
        violations.push_back({relative, 0, "lies in no room; give its folder a row in the table"});
        return;
    }
    const std::set<std::string_view> known = reachableFrom(*room);
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (!std::regex_search(text, match, include)) continue;
        const bool quoted = match[1] == "\"";
        const std::string name = match[2];
        if (!quoted && isQtHeader(name)) {
            if (!room->standsOnQt) {
                violations.push_back({relative, line,
                                      "includes the Qt header <" + name + ">, but room " +
                                          std::string(room->folder) + " does not stand on Qt"});
            }
            continue;
        }
        const auto header = resolve(sourceRoot, file, name, quoted);
        if (!header) continue;
        const Room* headerRoom = roomOf(*header);
        if (headerRoom == nullptr) continue;  // reported where that header itself is checked
        if (!known.contains(headerRoom->folder)) {
            violations.push_back({relative, line,
                                  "includes " + header->string() + " of room " +
                                      std::string(headerRoom->folder) + ", which room " +
                                      std::string(room->folder) + " must not know"});
        }
    }
}

}  // namespace

std::vector<Violation> findViolations(const std::filesystem::path& sourceRoot) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot)) {
        if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Violation> violations;
    for (const auto& file : files) checkFile(sourceRoot, file, violations);
    return violations;
}

std::string describe(const Violation& violation) {
    std::string where = violation.file.string();
    if (violation.line > 0) where += ":" + std::to_string(violation.line);
    return where + ": " + violation.reason;
}

}  // namespace kestrelle::layering
