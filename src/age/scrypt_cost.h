// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrelle::age {

// What one passphrase tried on a file costs: scrypt with N = 2^workFactor and r = 8 takes
// 128 × r × N bytes, and time in proportion to N.
struct ScryptCost {
    int workFactor = 0;
    std::uint64_t memoryBytes = 0;
    double seconds = 0;  // roughly, on a desktop machine of today
};

// Above this a file asks more than Kestrelle and age write (a quarter of a GiB, a second), and
// the user is asked before a passphrase is tried on it.
inline constexpr int kUsualWorkFactor = 18;

ScryptCost scryptCost(int workFactor);

// More than a passphrase file's header takes, armored or not: its one stanza stands alone.
inline constexpr std::size_t kScryptLookAhead = 4096;

// The work factor of the scrypt stanza in an age file's first kScryptLookAhead bytes, binary or
// ASCII-armored, if they hold one; the rest of a file handed over whole is never looked at.
// Only a look ahead: reading the file checks the header whole.
std::optional<int> scryptWorkFactorOf(std::string_view fileStart);

// "4 GiB of memory and about 8 seconds", for the question before a costly try.
std::string describeCost(const ScryptCost& cost);
// "about 8 seconds"; "about 1 second".
std::string describeSeconds(double seconds);

}  // namespace kestrelle::age
