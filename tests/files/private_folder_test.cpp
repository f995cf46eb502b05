// SPDX-License-Identifier: MIT
// The folders the program keeps its own files in, and the lock that says a run is still going.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "files/files.h"
#include "files/owner_lock.h"
#include "files/private_folder.h"
#include "support/temp_folder.h"

namespace kestrelle::files_test {
namespace {

namespace fs = std::filesystem;
using enum fs::perms;

TEST(PrivateFolder, IsMadeForTheOwnerAloneWhateverTheUmask) {
    test_support::TempFolder folder;
    const mode_t umask = ::umask(0);
    files::makePrivateFolder(folder.path("a/b"));
    ::umask(umask);
    EXPECT_EQ(fs::status(folder.path("a/b")).permissions(), owner_all);
    // Made again, it is the same: the user's own folder is used as it is.
    files::makePrivateFolder(folder.path("a/b"));
    EXPECT_EQ(fs::status(folder.path("a/b")).permissions(), owner_all);
}

// As ssh refuses such a ~/.ssh: others may have put files there. A link is followed only to
// judge its folder, never to change it.
TEST(PrivateFolder, AFolderOthersMayWriteIsRefusedAndALinkedFolderIsNeverChanged) {
    const struct {
        const char* story;
        fs::perms mode;
        bool linked;
        const char* refusal;
    } rows[] = {
        {"writable by its group", owner_all | group_write | group_exec, false,
         "is writable by others"},
        {"writable by anyone", owner_all | others_all, false, "is writable by others"},
        {"linked, writable by anyone", owner_all | others_all, true, "is writable by others"},
        {"linked, readable by others", owner_all | group_read | group_exec, true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.story);
        test_support::TempFolder folder;
        fs::create_directory(folder.path("target"));
        fs::permissions(folder.path("target"), row.mode);
        std::string path = folder.path("target");
        if (row.linked) {
            fs::create_directory_symlink(folder.path("target"), folder.path("link"));
            path = folder.path("link");
        }
        if (row.refusal == nullptr) {
            EXPECT_NO_THROW(files::makePrivateFolder(path));
        } else {
            try {
                files::makePrivateFolder(path);
                ADD_FAILURE() << "not refused";
            } catch (const files::FileError& error) {
                EXPECT_EQ(error.what(), "the folder " + path + " " + row.refusal);
            }
        }
        EXPECT_EQ(fs::status(folder.path("target")).permissions(), row.mode);
    }
}

TEST(PrivateFolder, AFileOthersMayWriteOrALinkIsNotTheUsersOwn) {
    test_support::TempFolder folder;
    folder.write("mine", "");
    fs::permissions(folder.path("mine"), owner_read | owner_write | group_read | others_read);
    EXPECT_EQ(files::whyNotPrivate(folder.path("mine")), std::nullopt);
    folder.write("shared", "");
    fs::permissions(folder.path("shared"), owner_read | owner_write | others_write);
    EXPECT_EQ(files::whyNotPrivate(folder.path("shared")), "it is writable by others");
    fs::create_symlink(folder.path("mine"), folder.path("link"));
    EXPECT_EQ(files::whyNotPrivate(folder.path("link")), "it is not a regular file");
}

// Locks of one file opened twice exclude each other even in one process, as two runs' do.
TEST(OwnerLock, IsTakenOverOnlyOnceItsOwnerHasEnded) {
    test_support::TempFolder folder;
    const std::string path = folder.path("run.lock");
    {
        files::OwnerLock owner = files::OwnerLock::make(path);
        EXPECT_THROW(files::OwnerLock::make(path), files::FileExists);
        EXPECT_FALSE(files::OwnerLock::takeOver(path).has_value());
        EXPECT_EQ(folder.names(), std::vector<std::string>{"run.lock"});
    }
    std::optional<files::OwnerLock> ended = files::OwnerLock::takeOver(path);
    ASSERT_TRUE(ended.has_value());
    EXPECT_FALSE(files::OwnerLock::takeOver(path).has_value());  // now ours
    ended->remove();
    EXPECT_TRUE(folder.names().empty());
    EXPECT_FALSE(files::OwnerLock::takeOver(path).has_value());
}

}  // namespace
}  // namespace kestrelle::files_test
