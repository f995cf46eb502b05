// SPDX-License-Identifier: MIT
// Reading a whole file and replacing one whole or not at all, as Open and Save do.
#include "files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "files/bytes.h"
#include "support/permissions_bind_root.h"
#include "support/temp_folder.h"

namespace kestrelle::files {
namespace {

using test_support::TempFolder;

constexpr auto kNewFile = std::filesystem::perms(0644);

TEST(WholeFile, ComesInOnePieceOrFailsSayingWhy) {
    TempFolder folder;
    const std::string bytes("first\0second\r\n\xFF", 15);
    folder.write("binary.dat", bytes);
    EXPECT_EQ(readWholeFile(systemFiles(), folder.path("binary.dat")), bytes);
    folder.write("empty.txt", "");
    EXPECT_EQ(readWholeFile(systemFiles(), folder.path("empty.txt")), "");

    EXPECT_THROW(readWholeFile(systemFiles(), folder.path("missing.txt")), MissingFile);
    std::filesystem::create_symlink(folder.path("gone.txt"), folder.path("dangling.txt"));
    EXPECT_THROW(readWholeFile(systemFiles(), folder.path("dangling.txt")), MissingFile);
}

// Open once waited forever for a FIFO's writer and read a link to /dev/zero until memory ran
// out: only regular files are read, and anything else is refused at once with the reason.
TEST(WholeFile, AnythingButARegularFileIsRefusedAtOnce) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.path("zeros.txt"));
    for (const std::string& path :
         {folder.path("fifo"), folder.path("zeros.txt"), folder.root().string()}) {
        try {
            readWholeFile(systemFiles(), path);
            ADD_FAILURE() << path << " was read";
        } catch (const MissingFile&) {
            ADD_FAILURE() << path << " was called missing";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos)
                << error.what();
        }
    }
}

TEST(WholeFile, WriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    const test_support::PermissionsBindRoot bound;
    if (!bound.holds()) GTEST_SKIP() << "root's capabilities cannot be lowered here";
    TempFolder folder;
    folder.write("letter.txt", "old");
    std::filesystem::permissions(folder.root(), std::filesystem::perms(0555));
    EXPECT_THROW(writeWholeFile(systemFiles(), folder.path("letter.txt"), "new", kNewFile),
                 FileError);
    std::filesystem::permissions(folder.root(), std::filesystem::perms(0755));
    EXPECT_EQ(folder.read("letter.txt"), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter.txt"});
}

// A disk that fills up half way, which binds root as well: a file size limit.
TEST(WholeFile, WriteThatCannotPutEveryByteFailsAndKeepsTheOldFile) {
    TempFolder folder;
    folder.write("letter.txt", "old");
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    const rlimit small{.rlim_cur = 4096, .rlim_max = previous.rlim_max};
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(writeWholeFile(systemFiles(), folder.path("letter.txt"), std::string(100000, 'x'),
                                kNewFile),
                 FileError);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(folder.read("letter.txt"), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter.txt"});
}

// A new file is made only where nothing is, not even a link to nothing: what is there stays.
TEST(WholeFile, NewFileIsMadeWithItsPermissionsAndNeverOverAnythingThere) {
    TempFolder folder;
    const std::string bytes = "AGE-SECRET-KEY-1\n";
    writeNewWholeFile(systemFiles(), folder.path("key.txt"), bytesOf(bytes),
                      std::filesystem::perms(0600));
    EXPECT_EQ(folder.read("key.txt"), bytes);
    EXPECT_EQ(std::filesystem::status(folder.path("key.txt")).permissions(),
              std::filesystem::perms(0600));

    folder.write("letter.txt", "kept");
    std::filesystem::create_symlink(folder.path("gone.txt"), folder.path("dangling.txt"));
    for (const char* name : {"key.txt", "letter.txt", "dangling.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(writeNewWholeFile(systemFiles(), folder.path(name), bytesOf("new"),
                                       std::filesystem::perms(0600)),
                     FileExists);
    }
    EXPECT_EQ(folder.read("key.txt"), bytes);
    EXPECT_EQ(folder.read("letter.txt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder.path("gone.txt")));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"dangling.txt", "key.txt", "letter.txt"}));
}

// The name is checked again as the file gets it: one made meanwhile is not replaced.
TEST(WholeFile, NewFileMadeMeanwhileIsNotReplacedAtTheCommit) {
    TempFolder folder;
    {
        const auto output =
            systemFiles().createNew(folder.path("key.txt"), std::filesystem::perms(0600));
        output->write(bytesOf("ours"));
        folder.write("key.txt", "theirs");
        EXPECT_THROW(output->commit(), FileExists);
    }
    EXPECT_EQ(folder.read("key.txt"), "theirs");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"key.txt"})
        << "the refused output is gone with its writer";
}

}  // namespace
}  // namespace kestrelle::files
