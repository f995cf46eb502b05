// SPDX-License-Identifier: MIT
#include "layering/rooms.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

namespace kestrelle::layering {

namespace {

// The word of the table that marks a room standing on Qt.
constexpr std::string_view kQt = "Qt";

// One row of the table. `uses` holds only the direct arrows; reachableFrom() follows them further.
// Other functions hand out pointers into the vector of rooms, so that vector must not change while
// they are in use.
struct Room {
    std::string folder;             // under the source root
    std::vector<std::string> uses;  // the rooms directly below it
    bool standsOnQt = false;
};

// The table of rooms: lines "folder: room room ...", "Qt" among them for a room that stands on
// Qt; lines that start otherwise are comments.
std::vector<Room> readRooms(const std::filesystem::path& table) {
    static const std::regex row(R"(^([a-z_/]+):(.*)$)");
    std::vector<Room> rooms;
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        Room room{match[1], {}};
        std::istringstream uses(match[2]);
        for (std::string used; uses >> used;) {
            if (used == kQt) {
                room.standsOnQt = true;
            } else {
                room.uses.push_back(used);
            }
        }
        rooms.push_back(std::move(room));
    }
    return rooms;
}

// Returns null when no row has exactly this folder; otherwise the pointer is into `rooms`.
const Room* roomNamed(const std::vector<Room>& rooms, std::string_view folder) {
    for (const Room& room : rooms) {
        if (room.folder == folder) return &room;
    }
    return nullptr;
}

// The room that holds a path relative to the source root: the longest room folder it lies in.
const Room* roomOf(const std::vector<Room>& rooms, const std::filesystem::path& relative) {
    const Room* found = nullptr;
    for (const Room& room : rooms) {
        const std::filesystem::path folder(room.folder);
        // Compares whole path components, not characters, so "files" holds "files/files.h" but not
        // "filesystem/a.h". The folder matches when mismatch() runs through all of its components.
        const bool inside =
            std::mismatch(folder.begin(), folder.end(), relative.begin(), relative.end()).first ==
            folder.end();
        // "platform/qt/qt_window.h" lies in both "platform" and "platform/qt"; the longer name
        // wins, whatever the order of the rows.
        if (inside && (found == nullptr || room.folder.size() > found->folder.size())) {
            found = &room;
        }
    }
    return found;
}

// Collects the folders a room may include from: its own, those it uses, and those they use in
// turn. With "editor: dialogs" and "dialogs: files", editor reaches files.
std::set<std::string> reachableFrom(const std::vector<Room>& rooms, const Room& start) {
    std::set<std::string> reached{start.folder};
    std::vector<const Room*> pending{&start};
    while (!pending.empty()) {
        const Room* room = pending.back();
        pending.pop_back();
        for (const std::string& below : room->uses) {
            const Room* next = roomNamed(rooms, below);
            // insert() succeeds once per folder, so a room is queued at most once and a cycle in
            // the table still ends. Names without a row are skipped here; findViolations() reports
            // them.
            if (next != nullptr && reached.insert(below).second) pending.push_back(next);
        }
    }
    return reached;
}

// True when the header sits in the internal/ folder of its room.
bool isInternal(const Room& room, const std::filesystem::path& header) {
    // "files/internal/flush.h" relative to "files" is "internal/flush.h", whose first component
    // decides. An internal folder deeper in the room does not count.
    const auto inside = header.lexically_relative(room.folder);
    return !inside.empty() && *inside.begin() == "internal";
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
    // A name in angle brackets skips this candidate but is still looked up under the source root,
    // so brackets do not exempt a project header from the check.
    if (quoted) candidates.push_back(includingFile.parent_path() / name);
    candidates.push_back(sourceRoot / name);
    for (const auto& candidate : candidates) {
        if (std::filesystem::is_regular_file(candidate)) {
            // Canonical paths resolve ".." and links before the room is chosen:
            // "engine/../editor/frmMain.h" becomes "editor/frmMain.h" and counts as editor, not
            // engine. Both sides need it, or a source root reached through a link would not be a
            // common prefix.
            return std::filesystem::weakly_canonical(candidate).lexically_relative(
                std::filesystem::weakly_canonical(sourceRoot));
        }
    }
    return std::nullopt;
}

// What the includes of every source file show: the includes that break the arrows, and for each
// room the rooms its includes land in ("Qt" among them for Qt's headers).
struct Scan {
    std::vector<Violation> violations;
    std::map<std::string, std::set<std::string>> landsIn;
};

void checkFile(const std::vector<Room>& rooms, const std::filesystem::path& sourceRoot,
               const std::filesystem::path& file, Scan& scan) {
    std::vector<Violation>& violations = scan.violations;
    const std::filesystem::path relative = file.lexically_relative(sourceRoot);
    const Room* room = roomOf(rooms, relative);
    if (room == nullptr) {
        violations.push_back({relative, 0, "lies in no room; give its folder a row in the table"});
        return;
    }
    const std::set<std::string> known = reachableFrom(rooms, *room);
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (!std::regex_search(text, match, include)) continue;
        const bool quoted = match[1] == "\"";
        const std::string name = match[2];
        if (!quoted && isQtHeader(name)) {
            scan.landsIn[room->folder].insert(std::string(kQt));
            if (!room->standsOnQt) {
                violations.push_back({relative, line,
                                      "includes the Qt header <" + name + ">, but room " +
                                          std::string(room->folder) + " does not stand on Qt"});
            }
            continue;
        }
        const auto header = resolve(sourceRoot, file, name, quoted);
        if (!header) continue;
        const Room* headerRoom = roomOf(rooms, *header);
        if (headerRoom == nullptr) continue;  // reported where that header itself is checked
        if (headerRoom != room) scan.landsIn[room->folder].insert(headerRoom->folder);
        if (!known.contains(headerRoom->folder)) {
            violations.push_back({relative, line,
                                  "includes " + header->string() + " of room " +
                                      headerRoom->folder + ", which room " + room->folder +
                                      " must not know"});
        } else if (headerRoom != room && isInternal(*headerRoom, *header)) {
            violations.push_back(
                {relative, line,
                 "includes " + header->string() + ", internal to room " + headerRoom->folder});
        }
    }
}

Scan scanSources(const std::filesystem::path& sourceRoot, const std::vector<Room>& rooms) {
    Scan scan;
    for (const Room& room : rooms) {
        for (const std::string& used : room.uses) {
            if (roomNamed(rooms, used) == nullptr) {
                scan.violations.push_back(
                    {kRoomTable, 0,
                     "room " + room.folder + " uses " + used + ", which is no room"});
            }
        }
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot)) {
        if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) checkFile(rooms, sourceRoot, file, scan);
    return scan;
}

}  // namespace

std::vector<Violation> findViolations(const std::filesystem::path& sourceRoot) {
    return scanSources(sourceRoot, readRooms(sourceRoot / kRoomTable)).violations;
}

std::vector<Violation> findUnusedArrows(const std::filesystem::path& sourceRoot) {
    const std::vector<Room> rooms = readRooms(sourceRoot / kRoomTable);
    const Scan scan = scanSources(sourceRoot, rooms);
    std::vector<Violation> unused;
    for (const Room& room : rooms) {
        const auto found = scan.landsIn.find(room.folder);
        const auto landsIn = [&](std::string_view target) {
            return found != scan.landsIn.end() && found->second.contains(std::string(target));
        };
        for (const std::string& used : room.uses) {
            if (!landsIn(used)) {
                unused.push_back({kRoomTable, 0,
                                  "room " + room.folder + " uses " + used +
                                      ", but no include of room " + room.folder + " does"});
            }
        }
        if (room.standsOnQt && !landsIn(kQt)) {
            unused.push_back({kRoomTable, 0,
                              "room " + room.folder + " stands on Qt, but no include of room " +
                                  room.folder + " does"});
        }
    }
    return unused;
}

std::string describe(const Violation& violation) {
    std::string where = violation.file.string();
    if (violation.line > 0) where += ":" + std::to_string(violation.line);
    return where + ": " + violation.reason;
}

}  // namespace kestrelle::layering
