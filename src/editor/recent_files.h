// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace kestrelle::editor {

// The files last opened or saved, newest first, as the settings keep them between runs. The
// setting "recentFiles/keep" = "false" keeps no list at all.
class RecentFiles {
public:
    static constexpr std::size_t kMost = 8;

    explicit RecentFiles(platform::Settings& settings) : settings_(settings) {}

    std::vector<std::string> paths() const;
    // Puts the file first; an encrypted one is listed by its name alone.
    void add(const std::string& path, bool encrypted);
    void remove(const std::string& path);
    // The File menu's entries: "&1 letter.txt (/home/ann/letters)", "&2 diary.age".
    std::vector<std::string> captions() const;

    // False with the setting recentFiles/keep "false": nothing of which files were open is kept
    // then, neither this list nor the session.
    bool kept() const;

private:
    void store(const std::vector<std::string>& paths, const std::vector<std::string>& encrypted);

    platform::Settings& settings_;
};

}  // namespace kestrelle::editor
