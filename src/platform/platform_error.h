// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace kestrelle::platform {

// Error codes that callers tell apart; every other failure carries some other code.
inline constexpr int kCancelError = 32755;  // a file dialog that reports cancelling was cancelled
inline constexpr int kFileNotFound = 53;    // a file opened for reading does not exist
inline constexpr int kGeneralFailure = 75;  // any other failing platform operation

// Thrown by a failing platform operation. A command catches it once, at its top,
// and runs its failure path with the code.
class PlatformError : public std::runtime_error {
public:
    PlatformError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace kestrelle::platform
