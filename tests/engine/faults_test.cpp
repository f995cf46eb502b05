// A failure at any point leaves no partial file, an existing output untouched and nothing open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine_test_support.h"
#include "faulty_files.h"

namespace kestrelle::engine::testing {
namespace {

enum class Work { Protect, Unprotect };

// Each case runs over a source of a few blocks whose output file exists already.
class Faults : public ::testing::TestWithParam<Work> {
protected:
    void SetUp() override {
        std::string text;
        for (int line = 0; text.size() < 2 * kBlockSize + kBlockSize / 2; ++line)
            text += "Line " + std::to_string(line) + " of a text that is protected.\r\n";
        writeFile(folder.path("big.txt"), text);
        if (GetParam() == Work::Protect) {
            writeFile(folder.path("big.kst"), "an older protected file");
        } else {
            protectUnder(2, folder.path("big.txt"), "pw");
            writeFile(folder.path("big.txt"), "an older text file");
        }
        before = snapshot();
        filesOpen = openFileCount();
    }

    std::string chosen() const {
        return folder.path(GetParam() == Work::Protect ? "big.txt" : "big.kst");
    }

    Result run(Files& files) {
        if (GetParam() == Work::Protect) {
            ScriptedClock clock;
            ScriptedRandom random({1});
            return protectFile(chosen(), "pw", clock, random, progress, files);
        }
        return unprotectFile(chosen(), "pw", progress, files);
    }

    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> contents;
        for (const auto& name : folder.names()) {
            const std::string path = folder.path(name);
            contents[name] = std::filesystem::is_directory(path) ? "(a folder)" : readFile(path);
        }
        return contents;
    }

    void expectFailedWithoutTrace(const Result& result) {
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(openFileCount(), filesOpen);
    }

    TempFolder folder;
    RecordingProgress progress;
    std::map<std::string, std::string> before;
    int filesOpen = 0;
};

TEST_P(Faults, DiskFillingUpAtAnyByte) {
    for (std::size_t failAt : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, kBlockSize - 1,
                               kBlockSize, 2 * kBlockSize + 3}) {
        FaultyFiles files;
        files.failWriteAtByte = failAt;
        const Result result = run(files);
        EXPECT_NE(result.reason.find("No space left"), std::string::npos) << result.reason;
        expectFailedWithoutTrace(result);
    }
}

TEST_P(Faults, SyncOrRenameFailing) {
    FaultyFiles files;
    files.failCommit = true;
    expectFailedWithoutTrace(run(files));
}

TEST_P(Faults, OutputThatCannotBeCreated) {
    FaultyFiles files;
    files.failCreate = true;
    expectFailedWithoutTrace(run(files));
}

TEST_P(Faults, SourceVanishingBetweenThePasses) {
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
class DeletingProgress final : public ProgressSink {
public:
    explicit DeletingProgress(std::string path) : path_(std::move(path)) {}
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t value) override {
        if (value == 0) std::filesystem::remove(path_);
    }

private:
    std::string path_;
};

TEST(SourceDeleted, AfterThePasswordIsAcceptedFailsWithoutWriting) {
    TempFolder folder;
    writeFile(folder.path("letter.txt"), "text\r\n");
    protectUnder(3, folder.path("letter.txt"), "pw");
    std::filesystem::remove(folder.path("letter.txt"));
    DeletingProgress progress(folder.path("letter.kst"));
    const Result result = unprotectFile(folder.path("letter.kst"), "pw", progress);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_NE(result.reason.find("No such file"), std::string::npos) << result.reason;
    EXPECT_TRUE(folder.names().empty());
}

void append(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

TEST(SourceGrowing, LinesBeyondTheCountAreNumberedFromOneAgain) {
    const struct {
        std::string counted;
        std::string added;
        std::vector<std::string> events;
    } rows[] = {
        {"a\r\nb\r\n",
         "c\r\nd\r\ne\r\n",
         {"range 1 2", "value 1", "value 1", "value 2", "value 1", "value 2", "value 1",
          "value 2"}},
        {"", "c\r\nd\r\n", {"range 1 0", "value 1", "value 1", "value 1", "value 0"}},
    };
    for (const auto& row : rows) {
        TempFolder folder;
        const std::string source = folder.path("grows.txt");
        writeFile(source, row.counted);
        FaultyFiles files;
        files.beforeOpen = [&](int open) {
            if (open == 2) append(source, row.added);
        };
        ScriptedClock clock;
        ScriptedRandom random({1});
        RecordingProgress progress;
        ASSERT_EQ(protectFile(source, "pw", clock, random, progress, files).outcome,
                  Outcome::Completed);
        EXPECT_EQ(progress.events, row.events) << row.counted;

        std::filesystem::remove(source);
        ASSERT_EQ(unprotectFile(folder.path("grows.kst"), "pw", progress).outcome,
                  Outcome::Completed);
        EXPECT_EQ(readFile(source), row.counted + row.added);
    }
}

TEST(SourceGrowing, ProtectedFileGainingLinesBeforeTheBodyPassRestoresThemAll) {
    TempFolder folder;
    writeFile(folder.path("g.txt"), "a\r\n");
    protectUnder(1, folder.path("g.txt"), "pw");
    std::filesystem::remove(folder.path("g.txt"));
    FaultyFiles files;
    files.beforeOpen = [&](int open) {
        if (open == 3) append(folder.path("g.kst"), "\r\n\r\n");
    };
    RecordingProgress progress;
    ASSERT_EQ(unprotectFile(folder.path("g.kst"), "pw", progress, files).outcome,
              Outcome::Completed);
    EXPECT_EQ(progress.events, (std::vector<std::string>{"value 0", "range 1 3", "value 1",
                                                         "value 2", "value 3", "value 3"}));
    EXPECT_EQ(readFile(folder.path("g.txt")), "a\r\n\r\n\r\n");
}

}  // namespace
}  // namespace kestrelle::engine::testing
