// SPDX-License-Identifier: MIT
// The count and the writing run beside the body pass: over files of many blocks, the progress,
// the failures and what is left on disk are those of passes that ran one after the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine_test_support.h"
#include "same_bytes.h"
#include "support/faulty_files.h"

namespace kestrelle::engine::testing {
namespace {

using test_support::FaultyFiles;

constexpr int kLines = 200'000;  // about 12 blocks

std::string manyBlocksOfText() {
    std::string text;
    for (int line = 1; line <= kLines; ++line)
        text += "Line " + std::to_string(line) +
                " of a text that is counted while it is protected.\r\n";
    return text;
}

std::vector<std::string> counted(std::vector<std::string> events, std::int64_t first,
                                 std::int64_t last) {
    for (std::int64_t line = first; line <= last; ++line)
        events.push_back("value " + std::to_string(line));
    return events;
}

class ConcurrentPasses : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(folder.path("big.txt"), manyBlocksOfText());
        // ThreadSanitizer adds a thread of its own when a program first starts one: let that
        // happen before the threads are counted.
        std::thread([] {}).join();
        threads = threadCount();
        filesOpen = openFileCount();
    }

    files::Result protect(files::Files& files = files::systemFiles()) {
        ScriptedClock clock;
        ScriptedRandom random({3});
        return protectFile(folder.path("big.txt"), "pw", clock, random, progress, files);
    }

    Snapshot snapshot() const {
        Snapshot contents;
        for (const auto& name : folder.names()) contents[name] = readFile(folder.path(name));
        return contents;
    }

    void expectNothingLeft(const files::Result& result, const Snapshot& before,
                           const std::string& reason) {
        EXPECT_EQ(result.outcome, files::Outcome::Failed);
        EXPECT_NE(result.reason.find(reason), std::string::npos) << result.reason;
        EXPECT_TRUE(sameSnapshot(snapshot(), before));
        EXPECT_EQ(openFileCount(), filesOpen);
        EXPECT_TRUE(threadsBackTo(threads));
    }

    TempFolder folder;
    RecordingProgress progress;
    int threads = 0;
    int filesOpen = 0;
};

TEST_F(ConcurrentPasses, ProgressIsThatOfACountFirst) {
    ASSERT_EQ(protect().outcome, files::Outcome::Completed);
    EXPECT_EQ(progress.events,
              counted(counted({"range 1 " + std::to_string(kLines), "value 1"}, 1, kLines), kLines,
                      kLines));
    EXPECT_TRUE(threadsBackTo(threads));

    std::filesystem::remove(folder.path("big.txt"));
    progress.events.clear();
    ASSERT_EQ(unprotectFile(folder.path("big.kst"), "pw", progress).outcome,
              files::Outcome::Completed);
    EXPECT_EQ(progress.events,
              counted(counted({"value 0", "range 1 " + std::to_string(kLines + 2)}, 1, kLines),
                      kLines + 2, kLines + 2));
    EXPECT_TRUE(sameBytes(readFile(folder.path("big.txt")), manyBlocksOfText()));
    EXPECT_TRUE(threadsBackTo(threads));
}

TEST_F(ConcurrentPasses, DiskFillingUpWhileTheCountRunsLeavesNothing) {
    writeFile(folder.path("big.kst"), "an older protected file");
    const auto before = snapshot();
    for (std::size_t failAt : {std::size_t{1000}, 5 * files::kBlockSize + 7}) {
        FaultyFiles files;
        files.failWriteAtByte = failAt;
        expectNothingLeft(protect(files), before, "No space left");
    }

    protectUnder(1, folder.path("big.txt"), "pw");
    writeFile(folder.path("big.txt"), "an older text file");
    const auto beforeUnprotect = snapshot();
    for (std::size_t failAt : {std::size_t{1000}, 5 * files::kBlockSize + 7}) {
        FaultyFiles files;
        files.failWriteAtByte = failAt;
        expectNothingLeft(unprotectFile(folder.path("big.kst"), "pw", progress, files),
                          beforeUnprotect, "No space left");
    }
}

// The count fails at the last block, long after the body pass began: nothing is written.
TEST_F(ConcurrentPasses, NulByteInTheLastBlockFailsTheWholeWork) {
    writeFile(folder.path("big.txt"), manyBlocksOfText() + std::string(1, '\0') + "\r\n");
    writeFile(folder.path("big.kst"), "an older protected file");
    const auto before = snapshot();
    expectNothingLeft(protect(), before, "NUL byte on line " + std::to_string(kLines + 1));
}

// A full disk used to be reported only after the count had read the whole source once more.
TEST_F(ConcurrentPasses, BodyPassFailingStopsTheCountAtOnce) {
    const auto before = snapshot();
    const std::function<void(FaultyFiles&)> faults[] = {
        [](FaultyFiles& files) { files.failCreate = true; },
        [](FaultyFiles& files) { files.failWriteAtByte = 0; },
    };
    for (const auto& fault : faults) {
        FaultyFiles files;
        files.heldOpen = 1;  // the count's
        fault(files);
        const files::Result result = protect(files);
        EXPECT_EQ(result.outcome, files::Outcome::Failed);
        EXPECT_TRUE(sameSnapshot(snapshot(), before));
        EXPECT_LE(files.readsOfHeldOpen, 3)
            << "of " << kLines * 60 / files::kBlockSize << " blocks";
        EXPECT_TRUE(threadsBackTo(threads));
    }
}

}  // namespace
}  // namespace kestrelle::engine::testing
