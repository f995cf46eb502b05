// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>

#include "age/age_error.h"
#include "age/age_files.h"

namespace kestrelle::age {

// Runs the work and tells how it went: Completed, or the outcome and reason of what stopped it.
// An AgeError says what is wrong with the age file, which its reason then names first.
template <class Work>
Result reportedWork(std::string outputPath, const std::string& ageFile, Work work) {
    Result result{Outcome::Failed, std::move(outputPath), {}};
    try {
        work();
        result.outcome = Outcome::Completed;
    } catch (const AgeError& error) {
        result.outcome = error.outcome();
        result.reason = ageFile + " " + error.what();
    } catch (const std::bad_alloc&) {
        result.reason = "there is not enough memory";
    } catch (const std::exception& error) {
        result.reason = error.what();
    }
    return result;
}

}  // namespace kestrelle::age
