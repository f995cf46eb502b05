// SPDX-License-Identifier: MIT
// Save where only the file can be written: in place, with the old bytes kept until the new ones
// are safe.
#include "files/in_place_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "support/permissions_bind_root.h"
#include "support/temp_folder.h"

namespace kestrelle::files {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

constexpr auto kNewFile = fs::perms(0644);
// Without the write bit the folder can be listed and entered, but no file can be created, renamed
// or removed in it.
constexpr auto kReadOnlyFolder = fs::perms(0555);
constexpr auto kOpenFolder = fs::perms(0755);

// A shared folder the user may not write in, holding a letter the user may write.
struct SharedFolder {
    // The order of the members matters: each path is built from the one above it, and files takes
    // copies.
    TempFolder folder;
    std::string shared = folder.path("shared");
    std::string letter = shared + "/letter.txt";
    std::string copies = folder.path("state/before-save");
    InPlaceWhereNeeded files{systemFiles(), copies};

    SharedFolder() {
        fs::create_directory(shared);
        test_support::writeFile(letter, "the old letter");
        // Comes last, because the letter could not be created once the folder is read-only.
        fs::permissions(shared, kReadOnlyFolder);
    }
    // This body runs before the members are destroyed, so the folder can be written again when
    // TempFolder removes its contents.
    ~SharedFolder() { fs::permissions(shared, kOpenFolder); }
    // The inode tells the two ways of saving apart: writing in place keeps it, while putting a new
    // file under the name changes it.
    static ino_t inodeOf(const std::string& path) {
        struct stat status {};
        ::stat(path.c_str(), &status);
        return status.st_ino;
    }
    std::vector<std::string> copiesLeft() const {
        // The folder of copies may never have been made, which counts as no copies left.
        return fs::exists(copies) ? folder.names("state/before-save") : std::vector<std::string>{};
    }
};

TEST(InPlace, FileInAFolderTheUserCannotWriteIsWrittenInPlaceAndTheCopyGoes) {
    // Root passes over permission bits, so without this the save would not meet the refusal under
    // test.
    const test_support::PermissionsBindRoot bound;
    if (!bound.holds()) GTEST_SKIP() << "root's capabilities cannot be lowered here";
    SharedFolder place;
    const ino_t before = SharedFolder::inodeOf(place.letter);
    writeWholeFile(place.files, place.letter, "new", kNewFile);
    EXPECT_EQ(test_support::readFile(place.letter), "new");
    EXPECT_EQ(SharedFolder::inodeOf(place.letter), before);
    EXPECT_EQ(place.copiesLeft(), std::vector<std::string>{});
    // The emptied folder stays behind, open to its owner alone (0700).
    EXPECT_EQ(fs::status(place.copies).permissions(), fs::perms::owner_all);
}

TEST(InPlace, WhereTheFolderCanBeWrittenTheFileIsStillReplacedWhole) {
    SharedFolder place;
    fs::permissions(place.shared, kOpenFolder);
    const ino_t before = SharedFolder::inodeOf(place.letter);
    writeWholeFile(place.files, place.letter, "new", kNewFile);
    EXPECT_EQ(test_support::readFile(place.letter), "new");
    EXPECT_NE(SharedFolder::inodeOf(place.letter), before);
    // Replacing the file needs no copy, so not even the folder for copies is made.
    EXPECT_FALSE(fs::exists(place.copies));
}

TEST(InPlace, WhenNeitherTheFolderNorTheFileCanBeWrittenNothingChanges) {
    const test_support::PermissionsBindRoot bound;
    if (!bound.holds()) GTEST_SKIP() << "root's capabilities cannot be lowered here";
    SharedFolder place;
    fs::permissions(place.letter, fs::perms(0444));
    try {
        writeWholeFile(place.files, place.letter, "new", kNewFile);
        // Reached only if no exception came. It records a failure without throwing, so the checks
        // below still run.
        ADD_FAILURE() << "the read-only letter was written";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("Permission denied"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(test_support::readFile(place.letter), "the old letter");
    EXPECT_EQ(place.copiesLeft(), std::vector<std::string>{});
}

// A disk that fills up half way, which binds root as well: a file size limit.
TEST(InPlace, FailureWhileWritingLeavesTheCopyAndSaysWhereItIs) {
    const test_support::PermissionsBindRoot bound;
    if (!bound.holds()) GTEST_SKIP() << "root's capabilities cannot be lowered here";
    SharedFolder place;
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit is lowered. A process without privileges cannot raise its hard limit
    // again, so lowering that would bind the tests that follow.
    const rlimit small{.rlim_cur = 4096, .rlim_max = previous.rlim_max};
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        // The 100,000 bytes exceed the limit of 4096, while the copy of the old letter, 14 bytes,
        // fits well within it.
        writeWholeFile(place.files, place.letter, std::string(100000, 'x'), kNewFile);
    } catch (const FileError& error) {
        // Kept for later, so that the limit and the signal handler are restored before any check
        // can leave the test.
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    const std::vector<std::string> left = place.copiesLeft();
    // An ASSERT, since front() on an empty list would be undefined.
    ASSERT_EQ(left.size(), 1U) << message;
    const std::string copy = place.copies + "/" + left.front();
    EXPECT_NE(message.find("cannot write " + place.letter), std::string::npos) << message;
    EXPECT_NE(message.find("kept in " + copy), std::string::npos) << message;
    EXPECT_EQ(test_support::readFile(copy), "the old letter");
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms(0600));
}

}  // namespace
}  // namespace kestrelle::files
