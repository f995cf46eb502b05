// SPDX-License-Identifier: MIT
// Where an output goes and what it becomes: a link is written through, never replaced; a FIFO
// or a device is never turned into a plain file; a new file's permissions bow to the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "support/temp_folder.h"

namespace kestrelle::files {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

void save(const std::string& path, const std::string& bytes, fs::perms newFile = fs::perms(0644)) {
    writeWholeFile(systemFiles(), path, bytes, newFile);
}

// Saving as link.age, a link into a synced folder, made link.age a plain file and left the
// synced copy stale.
TEST(OutputThroughLinks, TheLinkStaysAndItsTargetIsReplacedInItsOwnFolder) {
    TempFolder folder;
    fs::create_directory(folder.path("synced"));
    folder.write("synced/letter.txt", "old");
    fs::create_symlink("synced/letter.txt", folder.path("relative.txt"));
    fs::create_symlink(folder.path("relative.txt"), folder.path("chain.txt"));  // absolute
    fs::create_symlink("synced/new.txt", folder.path("dangling.txt"));

    save(folder.path("chain.txt"), "through two links");
    EXPECT_EQ(folder.read("synced/letter.txt"), "through two links");
    save(folder.path("dangling.txt"), "created");
    EXPECT_EQ(folder.read("synced/new.txt"), "created");

    for (const char* link : {"relative.txt", "chain.txt", "dangling.txt"})
        EXPECT_TRUE(fs::is_symlink(folder.path(link))) << link;
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"chain.txt", "dangling.txt", "relative.txt", "synced"}));
    EXPECT_EQ(folder.names("synced"), (std::vector<std::string>{"letter.txt", "new.txt"}));
}

TEST(OutputThroughLinks, AnythingButARegularFileOrNothingIsRefusedAndKept) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.path("fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", folder.path("to-fifo.txt"));
    fs::create_directory(folder.path("folder.txt"));
    fs::create_symlink("loop-b", folder.path("loop-a"));
    fs::create_symlink("loop-a", folder.path("loop-b"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"fifo", "not a regular file"},
        {"to-fifo.txt", "not a regular file"},
        {"folder.txt", "not a regular file"},
        {"loop-a", "symbolic links"},
    };
    for (const auto& target : cases) {
        try {
            save(folder.path(target.name), "text");
            ADD_FAILURE() << target.name << " was written";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(target.reason), std::string::npos)
                << error.what();
        }
    }
    EXPECT_TRUE(fs::is_fifo(folder.path("fifo")));
    EXPECT_TRUE(fs::is_directory(folder.path("folder.txt")));
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"fifo", "folder.txt", "loop-a", "loop-b", "to-fifo.txt"}));
}

// A new file is created as open(2) would create it; a file that exists keeps its own.
TEST(OutputPermissions, ANewFileBowsToTheUmaskAReplacedOneKeepsItsOwn) {
    TempFolder folder;
    const mode_t previous = ::umask(077);
    save(folder.path("private.txt"), "text", fs::perms(0666));
    ::umask(022);
    save(folder.path("shared.txt"), "text", fs::perms(0666));
    fs::permissions(folder.path("shared.txt"), fs::perms(0660));
    save(folder.path("shared.txt"), "again", fs::perms(0666));
    ::umask(previous);
    EXPECT_EQ(fs::status(folder.path("private.txt")).permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(folder.path("shared.txt")).permissions(), fs::perms(0660));
}

}  // namespace
}  // namespace kestrelle::files
