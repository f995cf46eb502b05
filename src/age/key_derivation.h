// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "age/age_files.h"
#include "age/secure_bytes.h"

namespace kestrelle::age {

inline constexpr std::size_t kKeySize = 32;      // every derived key, and a header MAC
inline constexpr std::size_t kFileKeySize = 16;  // the key each file is encrypted with

using Mac = std::array<unsigned char, kKeySize>;

// HMAC-SHA-256 (RFC 2104).
Mac hmacSha256(std::span<const unsigned char> key, std::span<const unsigned char> message);

// HKDF-SHA-256 (RFC 5869), extract then expand, giving one key of kKeySize bytes.
SecureBytes hkdfSha256(std::span<const unsigned char> inputKey, std::span<const unsigned char> salt,
                       std::string_view info);

// scrypt (RFC 7914) with N = 2^workFactor, r = 8, p = 1, giving kKeySize bytes. It takes
// 128 x 8 x N bytes of memory: 256 MiB at work factor 18. Throws when that is not to be had.
SecureBytes scrypt(std::span<const unsigned char> passphrase, std::span<const unsigned char> salt,
                   int workFactor);

// Runs `derive` as `deriveKey` says: on this thread when it says nothing.
void runKeyDerivation(const KeyDerivation& deriveKey, const std::function<void()>& derive);

}  // namespace kestrelle::age
