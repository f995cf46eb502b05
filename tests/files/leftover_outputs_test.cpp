// SPDX-License-Identifier: MIT
#include "files/leftover_outputs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace kestrelle::files {
namespace {

// The id of a process that has ended.
pid_t endedProcess() {
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // By now waitpid has reaped the child, so the id does not even name a zombie.
    return child;
}

TEST(LeftoverOutputs, AreNamedAfterTheTargetAndTheWritingProcess) {
    EXPECT_EQ(partialOutputName("notes/letter.txt", 4242, "a1b2c3d4"),
              "notes/.letter.txt.kestrelle-4242-a1b2c3d4");
    EXPECT_EQ(partialOutputName("letter.txt", 7, "zzzzzzzz"), ".letter.txt.kestrelle-7-zzzzzzzz");
    const std::string longName(250, 'n');
    // The sum is the slash, the leading dot, 200 of the 250 letters and the 21-character suffix:
    // 223 in all. Only the target's name is cut; the process id and the random part stay whole.
    EXPECT_EQ(partialOutputName("/" + longName, 7, "zzzzzzzz").size(),
              1 + 1 + 200 + std::string(".kestrelle-7-zzzzzzzz").size());
}

// After SIGKILL the partial output stays; the next run writing in that folder takes it away,
// and only it.
TEST(LeftoverOutputs, OnlyThoseOfEndedRunsAreRemoved) {
    test_support::TempFolder folder;
    const std::string ended = std::to_string(endedProcess());
    // The test's own process plays the run still in progress, since it is certain to be alive
    // during the call.
    const std::string running = std::to_string(::getpid());
    const struct {
        std::string name;
        bool stays;
    } rows[] = {
        {".letter.txt.kestrelle-" + ended + "-a1b2c3d4", false},
        {".my.letter.kestrelle-" + ended + "-zzzzzzzz", false},
        {".letter.txt.kestrelle-" + running + "-a1b2c3d4", true},  // still being written
        {"letter.txt.kestrelle-" + ended + "-a1b2c3d4", true},     // not hidden: not ours
        {".letter.txt.kestrelle-" + ended + "-a1b2", true},
        {".letter.txt.kestrelle-" + ended + "-A1B2C3D4", true},
        {".letter.txt.kestrelle-x" + ended + "-a1b2c3d4", true},
        {".letter.txt." + ended, true},
    };
    for (const auto& row : rows) std::ofstream(folder.path(row.name)) << "partial text";
    const std::string linkName = ".link.kestrelle-" + ended + "-a1b2c3d4";
    // The link's name fits an ended run, so only its being a symbolic link can keep it. It points
    // at the row that stays, and is_symlink below looks at the link itself, not at its target.
    std::filesystem::create_symlink(rows[2].name, folder.path(linkName));

    removeLeftoverOutputs(folder.root().string());

    for (const auto& row : rows)
        EXPECT_EQ(std::filesystem::exists(folder.path(row.name)), row.stays) << row.name;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path(linkName)));
}

}  // namespace
}  // namespace kestrelle::files
