// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/clock.h"

namespace kestrelle::engine {

class Files;  // engine/files.h: where the file work reads and writes
Files& systemFiles();

// Receives the progress of one file operation, in the order a progress bar takes it:
// range() sets Min then Max; value() sets Value.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void range(std::int64_t min, std::int64_t max) = 0;
    virtual void value(std::int64_t value) = 0;
};

enum class Outcome { Completed, WrongPassword, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    std::string outputPath;  // the file written, or that would have been written; may be empty
    std::string reason;      // for Failed: what went wrong, in words for a terminal
};

// Writes the protected ".kst" file next to sourcePath. Completed or Failed.
Result protectFile(const std::string& sourcePath, std::string_view password, services::Clock& clock,
                   services::RandomNumbers& random, ProgressSink& progress,
                   Files& files = systemFiles());

// Writes the ".txt" file next to protectedPath when the password matches.
// WrongPassword, Completed or Failed.
Result unprotectFile(const std::string& protectedPath, std::string_view password,
                     ProgressSink& progress, Files& files = systemFiles());

}  // namespace kestrelle::engine
