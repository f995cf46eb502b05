// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace kestrelle::platform {

// The failures that callers tell apart; every other failure is General.
enum class Failure {
    Cancelled,     // a file dialog that reports cancelling was cancelled
    Declined,      // the user declined a step that a command needs, and nothing was done
    FileNotFound,  // a file opened for reading does not exist
    General,       // any other failing operation
};

// Thrown by a failing platform operation. A command catches it once, at its top, and runs its
// failure path for the kind of failure.
class PlatformError : public std::runtime_error {
public:
    PlatformError(Failure failure, const std::string& what)
        : std::runtime_error(what), failure_(failure) {}
    Failure failure() const { return failure_; }

private:
    Failure failure_;
};

}  // namespace kestrelle::platform
