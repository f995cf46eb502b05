// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "age/age_files.h"
#include "support/memory_files.h"
#include "support/require.h"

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

// What every decryption of any bytes must hold: an outcome with its reason, the text written
// next to the age file exactly on completion and the age file left alone, and the same outcome
// and text when the bytes are decrypted in memory.
inline void requireOneOutcome(const test_support::MemoryFiles& folder, const age::Result& result,
                              const age::DecryptedText& inMemory, const std::string& encrypted,
                              const std::string& text) {
    using test_support::require;
    require(isOutcome(result.outcome), "an outcome of its own");
    const bool completed = result.outcome == age::Outcome::Completed;
    require(completed || !result.reason.empty(), "a reason for what went wrong");

    const auto files = folder.snapshot();
    require(files.size() == (completed ? 2u : 1u), "the text written exactly on completion");
    require(files.contains(encrypted), "the age file left as it was");

    require(inMemory.result.outcome == result.outcome, "the same outcome in memory");
    if (completed) {
        const test_support::Bytes& written = *files.at(text).bytes;
        require(std::string_view(reinterpret_cast<const char*>(written.data()), written.size()) ==
                    inMemory.text,
                "the same text in memory");
    } else {
        require(inMemory.text.empty(), "no text in memory after a failure");
    }
}

}  // namespace kestrelle::fuzz
