// SPDX-License-Identifier: MIT
// A plugin's program is looked for in the absolute folders of the search path only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "plugins/plugin_programs.h"
#include "support/temp_folder.h"

namespace kestrelle::plugins::testing {
namespace {

namespace fs = std::filesystem;

// Checks findProgram and notInstalled on colon-separated search paths. The first test fills a
// temporary tree with runnable files, one file left without execute permission and one folder, all
// under program names, then makes the tree's root the current folder through a guard that puts the
// earlier one back. The second test compares only the message text.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(before_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path before_;
};

TEST(PluginPrograms, AreFoundInAbsoluteFoldersOnly) {
    const test_support::TempFolder folder;
    fs::create_directories(folder.root() / "bin");
    fs::create_directories(folder.root() / "other" / "age-plugin-folder");
    for (const char* name :
         {"bin/age-plugin-here", "age-plugin-here", "other/age-plugin-unrunnable"})
        folder.write(name, "#!/bin/sh\n");
    ::chmod(folder.path("bin/age-plugin-here").c_str(), 0755);
    ::chmod(folder.path("age-plugin-here").c_str(), 0755);
    const std::string bin = folder.path("bin");
    const std::string other = folder.path("other");

    // Declared after the temporary folder, so it is destroyed first: the process has left the tree
    // before TempFolder's destructor runs.
    const CurrentFolder here(folder.root());
    // The current folder, by an empty entry or a relative one, is never looked in.
    EXPECT_EQ(findProgram("age-plugin-here", ":.:bin:" + other), std::nullopt);
    // The empty entry between the two colons means the current folder, which does hold a runnable
    // file of this name. The search has to pass over it and go on to bin.
    EXPECT_EQ(findProgram("age-plugin-here", other + "::" + bin), bin + "/age-plugin-here");
    EXPECT_EQ(findProgram("age-plugin-unrunnable", other), std::nullopt) << "not executable";
    EXPECT_EQ(findProgram("age-plugin-folder", other), std::nullopt) << "a folder";
}

TEST(PluginPrograms, OneMissingSaysWhereItWasLookedFor) {
    // Of the four entries, the empty one and the relative "bin" are dropped from the message.
    EXPECT_EQ(notInstalled("age-plugin-yubikey", "/usr/local/bin::bin:/usr/bin"),
              "age-plugin-yubikey is not installed (looked for in /usr/local/bin, /usr/bin)");
    EXPECT_EQ(notInstalled("age-plugin-yubikey", "bin"),
              "age-plugin-yubikey is not installed (the search path PATH names no folder to "
              "look in)");
}

}  // namespace
}  // namespace kestrelle::plugins::testing
