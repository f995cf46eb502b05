// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace kestrelle::files {

// Receives the progress of one file operation, in the order a progress bar takes it:
// range() sets Min then Max; value() sets Value.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void range(std::int64_t min, std::int64_t max) = 0;
    virtual void value(std::int64_t value) = 0;
};

// How a file work that reads one file and writes another ended.
enum class Outcome { Completed, WrongPassword, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    std::string outputPath;  // the file written, or that would have been written; may be empty
    std::string reason;      // for Failed: what went wrong, in words for a terminal
};

}  // namespace kestrelle::files
