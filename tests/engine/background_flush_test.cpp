// SPDX-License-Identifier: MIT
// A large output is flushed part by part beside the writing, and a failed flush is not lost.
#include "files/background_flush.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/file_work.h"
#include "engine_test_support.h"
#include "files/bytes.h"
#include "files/files.h"

namespace kestrelle::engine::testing {
namespace {

// fdatasync fails on a pipe, which shows whether and when a flush ran.
class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe(ends_.data()), 0); }
    ~Pipe() {
        for (const int end : ends_) ::close(end);
    }
    int writeEnd() const { return ends_[1]; }

private:
    std::array<int, 2> ends_{-1, -1};
};

TEST(BackgroundFlush, FlushesOnlyOnceAWholeIntervalIsWritten) {
    Pipe pipe;
    files::BackgroundFlush flush(pipe.writeEnd(), 10);
    flush.written(9);
    EXPECT_EQ(flush.finish(), 0);
}

TEST(BackgroundFlush, AFlushThatFailsIsReportedEvenWhenDueJustBeforeTheEnd) {
    Pipe pipe;
    files::BackgroundFlush flush(pipe.writeEnd(), 10);
    flush.written(10);
    EXPECT_EQ(flush.finish(), EINVAL);
}

// Bytes that differ at the start, in the middle and at the end, made quickly even under a
// sanitizer.
std::string bytesOfSize(std::uint64_t size) {
    std::string bytes(size, 'b');
    bytes.front() = 'a';
    bytes[bytes.size() / 2] = 'm';
    bytes.back() = 'z';
    return bytes;
}

// The file holds as many bytes as `bytes`, with its markers where they were: cheap enough for
// a sanitizer, which a whole comparison of 32 MiB is not.
::testing::AssertionResult sameMarkers(const std::string& path, const std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    std::string found;
    for (const std::size_t offset : {std::size_t{0}, bytes.size() / 2, bytes.size() - 1}) {
        file.seekg(static_cast<std::streamoff>(offset));
        found += static_cast<char>(file.get());
    }
    if (std::filesystem::file_size(path) != bytes.size() || found != "amz")
        return ::testing::AssertionFailure()
               << std::filesystem::file_size(path) << " bytes, markers " << found;
    return ::testing::AssertionSuccess();
}

// Past the interval the output file starts the flushing thread, which ends with the file.
TEST(BackgroundFlush, OutputFileLargerThanTheIntervalIsCompleteOrNotThere) {
    TempFolder folder;
    // ThreadSanitizer adds a thread of its own when a program first starts one: let that happen
    // before the threads are counted.
    std::thread([] {}).join();
    const int threads = threadCount();
    const std::string bytes = bytesOfSize(files::BackgroundFlush::kOutputInterval + 4096);
    for (const bool committed : {false, true}) {
        auto output = files::systemFiles().createReplacing(folder.path("large.kst"),
                                                           std::filesystem::perms(0600));
        output->write(files::bytesOf(bytes));
        if (committed) output->commit();
        output.reset();
        EXPECT_TRUE(threadsBackTo(threads));
        if (committed)
            EXPECT_TRUE(sameMarkers(folder.path("large.kst"), bytes));
        else
            EXPECT_TRUE(folder.names().empty());
    }
}

}  // namespace
}  // namespace kestrelle::engine::testing
