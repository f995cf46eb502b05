// SPDX-License-Identifier: MIT
#pragma once

#include "age/age_files.h"

namespace kestrelle::fuzz {

// True for an outcome that the age files name: whatever the bytes, decrypting ends in one.
inline bool isOutcome(age::Outcome outcome) {
    switch (outcome) {
        case age::Outcome::Completed:
        case age::Outcome::WrongPassphrase:
        case age::Outcome::Damaged:
        case age::Outcome::Truncated:
        case age::Outcome::Failed:
            return true;
    }
    return false;
}

}  // namespace kestrelle::fuzz
