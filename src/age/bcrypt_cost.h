// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrelle::age {

// What one passphrase tried on an OpenSSH private key costs: bcrypt_pbkdf's rounds, as many as
// the key file says, each as costly for every 32 bytes of key the cipher takes.

// Above this the user is asked before a passphrase is tried (about two seconds): ssh-keygen
// writes 16 rounds, and the 100 of `ssh-keygen -a 100`, often advised, pass too.
inline constexpr std::uint32_t kUsualBcryptRounds = 256;
// The most rounds a key file may ask for (about half a minute a try); more are refused before
// any work, as a hostile key asking for 2^32 rounds, years of work, would be.
inline constexpr std::uint32_t kMaxBcryptRounds = 4096;

// Roughly, on a desktop machine of today, for `keySize` bytes derived.
double bcryptSeconds(std::uint32_t rounds, std::size_t keySize);

}  // namespace kestrelle::age
