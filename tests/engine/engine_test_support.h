// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_work.h"
#include "services/clock.h"
#include "support/temp_folder.h"

namespace kestrelle::engine::testing {

using test_support::readFile;
using test_support::TempFolder;
using test_support::writeFile;

// How many files this process holds open.
int openFileCount();

// True once this process runs no more than `threads` threads. A joined thread may linger in the
// kernel's list for a moment after its join returns, so this waits up to a second for it.
bool threadsBackTo(int threads);
int threadCount();

// Records what a progress bar would be told, one readable entry per call.
class RecordingProgress final : public files::ProgressSink {
public:
    void range(std::int64_t min, std::int64_t max) override;
    void value(std::int64_t value) override;
    std::vector<std::string> events;
};

// A clock and a random generator that give the scheme digits a test asks for.
class ScriptedClock final : public services::Clock {
public:
    double secondsSinceMidnight() const override { return 43200.25; }
};

class ScriptedRandom final : public services::RandomNumbers {
public:
    // Each draw gives the next digit of the list; draws past its end repeat the last one.
    explicit ScriptedRandom(std::vector<int> digitsDrawn) : digits_(std::move(digitsDrawn)) {}
    void randomize(double seed) override { seeds.push_back(seed); }
    double next() override;
    std::vector<double> seeds;

private:
    std::vector<int> digits_;
    std::size_t drawn_ = 0;
};

// Protects `source` under `scheme` (all five digits drawn the same) and expects completion.
void protectUnder(int scheme, const std::string& source, const std::string& password);

}  // namespace kestrelle::engine::testing
