// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "age/secure_bytes.h"

// Bech32 (BIP 173), the text form of age's keys: a human-readable part, "1", the data in
// 5-bit groups over a 32-character alphabet, and a 6-character checksum. age takes no length
// limit (a post-quantum key is longer than BIP 173's 90 characters) and no Bech32m.
namespace kestrelle::age::bech32 {

struct Decoded {
    std::string humanPart;  // in lower case
    SecureBytes data;       // may be a secret key: locked, wiped when done
};

// The text in lower case.
std::string encode(std::string_view humanPart, std::span<const unsigned char> data);

// Empty unless the text is valid Bech32: all in one case, a checksum that matches, data whose
// unused bits are zero.
std::optional<Decoded> decode(std::string_view text);

}  // namespace kestrelle::age::bech32
