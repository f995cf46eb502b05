// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

#include "age/age_files.h"

namespace kestrelle::age {

// Ends the reading or writing of an age file with the outcome that tells the user what it was.
class AgeError : public std::runtime_error {
public:
    AgeError(Outcome outcome, const std::string& reason)
        : std::runtime_error(reason), outcome_(outcome) {}
    Outcome outcome() const { return outcome_; }

private:
    Outcome outcome_;
};

// A header that breaks the format's rules, saying which.
[[noreturn]] inline void refuseHeader(const std::string& why) {
    throw AgeError(Outcome::Damaged, "has a damaged header (" + why + ")");
}

}  // namespace kestrelle::age
