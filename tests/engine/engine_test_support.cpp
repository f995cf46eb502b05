// SPDX-License-Identifier: MIT
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace kestrelle::engine::testing {

// The iterator holds /proc/self/fd open while listing it, so the count includes that descriptor
// too. Each call adds the same one, so compare results with each other and not with an absolute
// number.
int openFileCount() {
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

// Linux lists one entry per thread here, the calling one included.
int threadCount() {
    const auto entries = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

bool threadsBackTo(int threads) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (threadCount() <= threads) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void RecordingProgress::range(std::int64_t min, std::int64_t max) {
    events.push_back("range " + std::to_string(min) + " " + std::to_string(max));
}

void RecordingProgress::value(std::int64_t value) {
    events.push_back("value " + std::to_string(value));
}

// A failed ASSERT returns from this function only, so the calling test goes on without a usable
// protected file.
void protectUnder(int scheme, const std::string& source, const std::string& password) {
    ScriptedClock clock;
    ScriptedRandom random({scheme});
    RecordingProgress progress;
    const files::Result result = protectFile(source, password, clock, random, progress);
    ASSERT_EQ(result.outcome, files::Outcome::Completed) << result.reason;
}

}  // namespace kestrelle::engine::testing
