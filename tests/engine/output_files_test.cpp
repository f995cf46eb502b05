// SPDX-License-Identifier: MIT
// What the file work leaves on disk besides its output: the output's permissions, no partial
// file under any name, and messages that name the files the user knows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine_test_support.h"
#include "files/unfinished_outputs.h"

namespace kestrelle::engine::testing {
namespace {

namespace fs = std::filesystem;

fs::perms permissionsOf(const std::string& path) {
    return fs::status(path).permissions();
}

files::Result protect(const std::string& source, files::ProgressSink& progress) {
    ScriptedClock clock;
    ScriptedRandom random({1});
    return protectFile(source, "pw", clock, random, progress);
}

// A 0600 letter became a 0644 protected file, and a 0600 .kst a 0644 plain text; and a 0644
// letter under umask 077 a 0644 protected file.
TEST(OutputPermissions, NewFileTakesThoseOfItsSourceAsFarAsTheUmaskAllows) {
    TempFolder folder;
    const mode_t mask = ::umask(0022);
    RecordingProgress progress;
    const struct {
        fs::perms source;
        mode_t umask;
        fs::perms output;
    } cases[] = {{fs::perms(0600), 0022, fs::perms(0600)},
                 {fs::perms(0640), 0022, fs::perms(0640)},
                 {fs::perms(0444), 0022, fs::perms(0444)},
                 {fs::perms(0644), 0077, fs::perms(0600)}};
    for (const auto& [permissions, umask, output] : cases) {
        ::umask(umask);
        writeFile(folder.path("letter.txt"), "Dear Sir,\r\n");
        fs::permissions(folder.path("letter.txt"), permissions);
        ASSERT_EQ(protect(folder.path("letter.txt"), progress).outcome, files::Outcome::Completed);
        EXPECT_EQ(permissionsOf(folder.path("letter.kst")), output);
        fs::remove(folder.path("letter.txt"));
        fs::permissions(folder.path("letter.kst"), fs::perms(0600));
        ASSERT_EQ(unprotectFile(folder.path("letter.kst"), "pw", progress).outcome,
                  files::Outcome::Completed);
        EXPECT_EQ(permissionsOf(folder.path("letter.txt")), fs::perms(0600));
        fs::remove(folder.path("letter.txt"));
        fs::remove(folder.path("letter.kst"));
    }
    ::umask(mask);
}

TEST(OutputPermissions, ReplacedFileKeepsItsOwn) {
    TempFolder folder;
    writeFile(folder.path("b.txt"), "x\r\n");
    fs::permissions(folder.path("b.txt"), fs::perms(0600));
    writeFile(folder.path("b.kst"), "old");
    fs::permissions(folder.path("b.kst"), fs::perms(0604));
    RecordingProgress progress;
    ASSERT_EQ(protect(folder.path("b.txt"), progress).outcome, files::Outcome::Completed);
    EXPECT_EQ(permissionsOf(folder.path("b.kst")), fs::perms(0604));
}

// The commands refuse to replace a file the user was not asked about, even one that came after
// they looked: the work fails, naming it, and leaves it as it was.
TEST(ExistingOutput, ARefusedOneIsLeftAsItWas) {
    TempFolder folder;
    writeFile(folder.path("b.txt"), "x\r\n");
    writeFile(folder.path("b.kst"), "old");
    RecordingProgress progress;
    ScriptedClock clock;
    ScriptedRandom random({1});
    const files::Result protecting =
        protectFile(folder.path("b.txt"), "pw", clock, random, progress, files::systemFiles(),
                    files::ExistingOutput::Refused);
    EXPECT_EQ(protecting.outcome, files::Outcome::Failed);
    EXPECT_NE(protecting.reason.find(folder.path("b.kst")), std::string::npos) << protecting.reason;
    EXPECT_EQ(readFile(folder.path("b.kst")), "old");

    fs::remove(folder.path("b.kst"));
    ASSERT_EQ(protect(folder.path("b.txt"), progress).outcome, files::Outcome::Completed);
    writeFile(folder.path("b.txt"), "newer");
    const auto unprotect = [&](std::string_view password) {
        return unprotectFile(folder.path("b.kst"), password, progress, files::systemFiles(),
                             files::ExistingOutput::Refused);
    };
    EXPECT_EQ(unprotect("wrong").outcome, files::Outcome::WrongPassword);
    EXPECT_EQ(unprotect("pw").outcome, files::Outcome::Failed);
    EXPECT_EQ(readFile(folder.path("b.txt")), "newer");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"b.kst", "b.txt"}));
}

// Lists the folder at every line, while the output is being written.
class FolderWatcher final : public files::ProgressSink {
public:
    explicit FolderWatcher(const TempFolder& folder) : folder_(folder) {}
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override { listings.push_back(folder_.names()); }
    std::vector<std::vector<std::string>> listings;

private:
    const TempFolder& folder_;
};

// Ctrl+C at 58 % of a large file left the part written under a hidden name.
TEST(UnfinishedOutput, HasNoNameWhileItIsWritten) {
    TempFolder folder;
    std::string text;
    for (int line = 0; text.size() < 3 * files::kBlockSize; ++line)
        text += std::string(files::kBlockSize / 8, 'x') + "\r\n";
    writeFile(folder.path("big.txt"), text);
    FolderWatcher watcher(folder);
    ASSERT_EQ(protect(folder.path("big.txt"), watcher).outcome, files::Outcome::Completed);
    // The last value comes once the output is complete and in place.
    ASSERT_GT(watcher.listings.size(), 20u);
    watcher.listings.pop_back();
    for (const auto& names : watcher.listings)
        EXPECT_EQ(names, std::vector<std::string>{"big.txt"});
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"big.kst", "big.txt"}));
}

TEST(UnfinishedOutput, NamedOnesAreRemovedUntilTheyAreFinished) {
    TempFolder folder;
    writeFile(folder.path(".a.kst.part"), "partial");
    writeFile(folder.path(".b.kst.part"), "partial");
    { const files::UnfinishedOutput finished(folder.path(".a.kst.part")); }
    const files::UnfinishedOutput unfinished(folder.path(".b.kst.part"));
    files::removeUnfinishedOutputs();
    EXPECT_EQ(folder.names(), std::vector<std::string>{".a.kst.part"});
}

// Sets the largest file this process may write, and ignores the signal that exceeding it sends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    sighandler_t previous_;
};

// A failed write named the hidden temporary file, which the user never chose.
TEST(FailureReason, NamesTheOutputNotTheTemporaryFile) {
    TempFolder folder;
    writeFile(folder.path("big.txt"), std::string(2 * files::kBlockSize, 'x'));
    RecordingProgress progress;
    files::Result result;
    {
        const FileSizeLimit limit(files::kBlockSize / 2);
        result = protect(folder.path("big.txt"), progress);
    }
    EXPECT_EQ(result.outcome, files::Outcome::Failed);
    EXPECT_NE(result.reason.find("cannot write " + folder.path("big.kst") + ":"), std::string::npos)
        << result.reason;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"big.txt"});
}

}  // namespace
}  // namespace kestrelle::engine::testing
