// SPDX-License-Identifier: MIT
#include "passphrases/typable_passphrase.h"

#include <algorithm>

#include "text/utf8.h"

namespace kestrelle::passphrases {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

bool isControl(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < kFirstPrintable || value == kDelete;
}

}  // namespace

std::optional<UntypableReason> untypable(std::string_view passphrase) {
    if (!text::isValidUtf8(passphrase)) return UntypableReason::NotUtf8;
    // In UTF-8 no byte of a longer sequence is below 0x80, so a control byte is a character.
    if (std::ranges::any_of(passphrase, isControl)) return UntypableReason::ControlCharacter;
    return std::nullopt;
}

std::string_view untypableMessage(UntypableReason reason) {
    switch (reason) {
        case UntypableReason::NotUtf8:
            return "The Passphrase is not UTF-8 text: it could not be typed again to open the "
                   "file.";
        case UntypableReason::ControlCharacter:
            break;
    }
    return "The Passphrase holds a control character (such as a tab): it could not be typed "
           "again to open the file.";
}

}  // namespace kestrelle::passphrases
