// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>

#include "age/age_files.h"

namespace kestrelle::age {

// The text as the bytes of an age file with the key's header and a fresh payload nonce, in
// memory: what writeAgeFileWithKey writes to a file. The key's passphrase or identities open it
// again (decryptBytes); no scrypt runs.
std::string sealWithKey(std::span<const unsigned char> text, const OpenedKey& key);

}  // namespace kestrelle::age
