// SPDX-License-Identifier: MIT
#include "age/passphrase_rules.h"

#include "text/utf8.h"

namespace kestrelle::age {

// Counts code points, not bytes: ten two-byte letters are not short, nine are.
bool isShortPassphrase(std::string_view passphrase) {
    return text::countCodePoints(passphrase) < kShortPassphraseCharacters;
}

}  // namespace kestrelle::age
