// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "services/secret_text.h"
#include "text/text_form.h"

namespace kestrelle::text {

// The text in a std::string, or for a decrypted file in a services::SecretText.
template <typename Text>
struct DecodedTextIn {
    Text utf8;
    std::string encoding;  // the encoding the bytes were read in
    bool byteOrderMark = false;
    bool invalidBytesKept = false;  // see TextForm
};
using DecodedText = DecodedTextIn<std::string>;

// True when the bytes are an RTF document, for the rich-text reader rather than the decoder.
bool isRichText(std::string_view bytes);

// Decodes the whole of a plain-text file to UTF-8. 7-bit text with the escape sequences of an
// ISO-2022 encoding (Japanese, Korean, Chinese) is read in that encoding, as the detector or its
// designations name it. Other bytes are read as UTF-8 when they are valid UTF-8 (a leading byte
// order mark dropped), as UTF-16 when they begin with its byte order mark, as UTF-8 with its bad
// bytes kept (TextForm) when they are UTF-8 but for a few, in the encoding that
// uchardet detects when they decode in it without a fault (Latin-1 read as its superset
// Windows-1252), and as Windows-1252 otherwise, which reads any bytes. Never fails on the
// content.
DecodedText decodeText(std::string bytes);
// The same for a decrypted file's bytes, whose text stays in memory that is wiped when it goes.
DecodedTextIn<services::SecretText> decodeText(services::SecretText bytes);

}  // namespace kestrelle::text
