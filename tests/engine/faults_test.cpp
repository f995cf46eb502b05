// SPDX-License-Identifier: MIT
// A failure at any point leaves no partial file, an existing output untouched and nothing open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine_test_support.h"
#include "same_bytes.h"
#include "support/faulty_files.h"

namespace kestrelle::engine::testing {
namespace {

using test_support::FaultyFiles;

enum class Work { Protect, Unprotect };

// Each case runs over a source of a few blocks whose output file exists already.
class Faults : public ::testing::TestWithParam<Work> {
protected:
    // Builds a text of at least two and a half blocks, so that a failure just past the second
    // block still falls inside the output. For Unprotect the text is protected first, and only
    // then is big.txt overwritten to serve as the existing output; the other way round, the older
    // text would be what is protected.
    void SetUp() override {
        std::string text;
        for (int line = 0; text.size() < 2 * files::kBlockSize + files::kBlockSize / 2; ++line)
            text += "Line " + std::to_string(line) + " of a text that is protected.\r\n";
        writeFile(folder.path("big.txt"), text);
        if (GetParam() == Work::Protect) {
            writeFile(folder.path("big.kst"), "an older protected file");
        } else {
            protectUnder(2, folder.path("big.txt"), "pw");
            writeFile(folder.path("big.txt"), "an older text file");
        }
        // Taken last, once source and output are both in place: this is the state a failure must
        // leave behind.
        before = snapshot();
        filesOpen = openFileCount();
    }

    std::string chosen() const {
        return folder.path(GetParam() == Work::Protect ? "big.txt" : "big.kst");
    }

    files::Result run(files::Files& files) {
        if (GetParam() == Work::Protect) {
            ScriptedClock clock;
            ScriptedRandom random({1});
            return protectFile(chosen(), "pw", clock, random, progress, files);
        }
        return unprotectFile(chosen(), "pw", progress, files);
    }

    // Maps each name to its contents, so a leftover file, a missing one or a changed one makes two
    // snapshots differ. A folder is recorded by a marker only, so a test that cares about what is
    // inside must read it itself.
    Snapshot snapshot() const {
        Snapshot contents;
        for (const auto& name : folder.names()) {
            const std::string path = folder.path(name);
            contents[name] = std::filesystem::is_directory(path) ? "(a folder)" : readFile(path);
        }
        return contents;
    }

    // Compares with `before`, so a test that alters the folder itself must update that first.
    void expectFailedWithoutTrace(const files::Result& result) {
        EXPECT_EQ(result.outcome, files::Outcome::Failed);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_TRUE(sameSnapshot(snapshot(), before));
        EXPECT_EQ(openFileCount(), filesOpen);
    }

    TempFolder folder;
    RecordingProgress progress;
    Snapshot before;
    int filesOpen = 0;
};

TEST_P(Faults, DiskFillingUpAtAnyByte) {
    // The limits run from the first byte to just past the second block, with both sides of a block
    // boundary among them. One folder serves them all because a failed run must leave it as it
    // was.
    for (std::size_t failAt :
         {std::size_t{0}, std::size_t{1}, std::size_t{1000}, files::kBlockSize - 1,
          files::kBlockSize, 2 * files::kBlockSize + 3}) {
        FaultyFiles files;
        files.failWriteAtByte = failAt;
        const files::Result result = run(files);
        EXPECT_NE(result.reason.find("No space left"), std::string::npos) << result.reason;
        expectFailedWithoutTrace(result);
    }
}

TEST_P(Faults, SyncOrRenameFailing) {
    FaultyFiles files;
    // The output is written in full here; only the final step that puts it in place fails.
    files.failCommit = true;
    expectFailedWithoutTrace(run(files));
}

TEST_P(Faults, OutputThatCannotBeCreated) {
    FaultyFiles files;
    files.failCreate = true;
    expectFailedWithoutTrace(run(files));
}

TEST_P(Faults, SourceVanishingBetweenThePasses) {
    // Protect opens its source twice, unprotect three times. The first open is left to succeed so
    // that the work begins, which gives open 2 for protect and opens 2 and 3 for unprotect.
    const int lastOpen = GetParam() == Work::Protect ? 2 : 3;
    for (int open = 2; open <= lastOpen; ++open) {
        FaultyFiles files;
        files.failingOpen = open;
        expectFailedWithoutTrace(run(files));
    }
}

TEST_P(Faults, OutputNameTakenByAFolder) {
    const std::string output = GetParam() == Work::Protect ? "big.kst" : "big.txt";
    std::filesystem::remove(folder.path(output));
    std::filesystem::create_directory(folder.path(output));
    writeFile(folder.path(output) + "/inside", "kept");
    // The test itself changed the folder, so the expected state is taken again. It holds only a
    // marker for the new folder, hence the separate check of the file inside.
    before = snapshot();
    FaultyFiles noFaults;
    expectFailedWithoutTrace(run(noFaults));
    EXPECT_EQ(readFile(folder.path(output) + "/inside"), "kept");
}

INSTANTIATE_TEST_SUITE_P(Work, Faults, ::testing::Values(Work::Protect, Work::Unprotect),
                         [](const auto& info) {
                             return info.param == Work::Protect ? "Protect" : "Unprotect";
                         });

// Deletes the protected file as soon as the password has been accepted.
class DeletingProgress final : public files::ProgressSink {
public:
    explicit DeletingProgress(std::string path) : path_(std::move(path)) {}
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t value) override {
        // Unprotecting reports 0 once the password is accepted and before the first body line, so
        // the file disappears between the two.
        if (value == 0) std::filesystem::remove(path_);
    }

private:
    std::string path_;
};

TEST(SourceDeleted, AfterThePasswordIsAcceptedFailsWithoutWriting) {
    TempFolder folder;
    writeFile(folder.path("letter.txt"), "text\r\n");
    protectUnder(3, folder.path("letter.txt"), "pw");
    // With the text gone as well, an empty folder at the end proves that no output was written.
    std::filesystem::remove(folder.path("letter.txt"));
    DeletingProgress progress(folder.path("letter.kst"));
    const files::Result result = unprotectFile(folder.path("letter.kst"), "pw", progress);
    EXPECT_EQ(result.outcome, files::Outcome::Failed);
    EXPECT_NE(result.reason.find("No such file"), std::string::npos) << result.reason;
    EXPECT_TRUE(folder.names().empty());
}

// The stream closes at the end of the statement, so the bytes are in the file before the next
// open.
void append(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// The source changes between the count's open and the body pass's: the passes would disagree,
// and what the count checked would not be what is written.
TEST_P(Faults, SourceChangedByAnotherProgramWhileRead) {
    const std::string source = chosen();
    const std::string original = readFile(source);
    std::string withCode = original;
    // The length stays that of the original, so a comparison of sizes alone would not notice this
    // change.
    withCode[withCode.size() / 2] = '\xFF';
    std::vector<std::function<void()>> changes = {
        [&] { append(source, "more\r\n"); },
        [&] { std::filesystem::resize_file(source, original.size() / 2); },
    };
    // Only a text to protect has bytes that must be refused.
    if (GetParam() == Work::Protect) changes.push_back([&] { writeFile(source, withCode); });
    // Opens: protect counts with the first and writes with the second; unprotect reads the
    // password first, then counts and writes.
    const int countOpen = GetParam() == Work::Protect ? 1 : 2;
    for (const auto& change : changes) {
        // Undoes the previous change, so each round starts from the same source.
        writeFile(source, original);
        FaultyFiles files;
        files.wholeAtOpen = countOpen;
        // Makes the change just before the open that follows the count's: open 2 for protect, open
        // 3 for unprotect.
        files.beforeOpen = [&](int open) {
            if (open == countOpen + 1) change();
        };
        const files::Result result = run(files);
        EXPECT_NE(result.reason.find("changed by another program"), std::string::npos)
            << result.reason;
        // The source's new contents are the test's own doing and are expected to stay, while the
        // output must still be the older file.
        before[std::filesystem::path(source).filename()] = readFile(source);
        expectFailedWithoutTrace(result);
    }
}

}  // namespace
}  // namespace kestrelle::engine::testing
