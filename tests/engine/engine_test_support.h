// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_work.h"
#include "support/scripted_services.h"
#include "support/temp_folder.h"

namespace kestrelle::engine::testing {

using test_support::readFile;
using test_support::ScriptedClock;
using test_support::ScriptedRandom;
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

// Protects `source` under `scheme` (all five digits drawn the same) and expects completion.
void protectUnder(int scheme, const std::string& source, const std::string& password);

}  // namespace kestrelle::engine::testing
