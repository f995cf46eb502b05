// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace kestrelle::passphrases {

enum class UntypableReason { NotUtf8, ControlCharacter };

// Why a new passphrase could never be typed into a passphrase box to open the file again, if
// it could not: bytes that are no UTF-8 text, or a control character (NUL, a tab, ESC, DEL...).
std::optional<UntypableReason> untypable(std::string_view passphrase);

// The message that refuses such a passphrase.
std::string_view untypableMessage(UntypableReason reason);

}  // namespace kestrelle::passphrases
