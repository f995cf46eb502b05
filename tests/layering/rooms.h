// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrelle::layering {

// One include that breaks the arrows between rooms, or a source file that sits in no room.
struct Violation {
    std::filesystem::path file;  // relative to the source root
    int line = 0;                // 0 when the file itself is out of place
    std::string reason;
};

// The table of rooms and their arrows, under the source root; CMake builds from it too.
inline constexpr const char* kRoomTable = "rooms.txt";

// Reads every .h and .cpp file under the source root (src/) and reports each include of a
// header from a room that the including room must not know or internal to another room, and each Qt
// header outside the rooms that stand on Qt.
std::vector<Violation> findViolations(const std::filesystem::path& sourceRoot);

// Reports each arrow of the table that no include uses: every arrow a room declares must be
// used by an include of one of its files that lands in that room (or in Qt, for "Qt"), so that
// the table and CMake's links show what the sources really need.
std::vector<Violation> findUnusedArrows(const std::filesystem::path& sourceRoot);

std::string describe(const Violation& violation);

}  // namespace kestrelle::layering
