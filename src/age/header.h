// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "age/byte_reader.h"
#include "age/key_derivation.h"

namespace kestrelle::age {

inline constexpr std::string_view kVersionPrefix = "age-encryption.org/";
inline constexpr std::string_view kVersionLine = "age-encryption.org/v1";
// A passphrase file's header takes a few hundred bytes, one for a hundred recipients some
// twenty KiB: this bounds what a hostile one costs.
inline constexpr std::size_t kLongestHeader = 1024 * 1024;

// One recipient stanza: "-> " and its arguments, then its body in Base64 lines.
struct Stanza {
    std::vector<std::string> arguments;  // the first names the stanza's type
    std::vector<unsigned char> body;
};

struct Header {
    std::vector<Stanza> stanzas;
    std::string macInput;  // the header up to and including "---", which the MAC covers
    Mac mac{};
};

// Reads the header up to and including the line of its MAC, checking its form as the age format
// gives it: the version line, one or more stanzas, canonical Base64, LF line ends. A header that
// is not so, or longer than kLongestHeader, throws AgeError (Damaged; Truncated
// when the file ends inside it). The version is checked before the rest is read: a file that is
// no age file at all ends here.
Header readHeader(ByteReader& in);

// The header text for the stanzas up to and including "---"; the MAC line follows it.
std::string headerMacInput(const std::vector<Stanza>& stanzas);
inline std::string headerMacInput(const Stanza& stanza) {
    return headerMacInput(std::vector<Stanza>{stanza});
}
// The MAC line that ends the header: " ", the MAC in Base64, LF.
std::string macLineEnd(const Mac& mac);

}  // namespace kestrelle::age
