// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace kestrelle::text {

// True when the file does not look like text, as gedit tells: its first 64 KiB hold a NUL byte
// (and it does not begin as UTF-16 does), or it begins with the signature of a picture, a PDF,
// a ZIP archive (an Office document), a program (ELF) or gzip.
bool looksBinary(std::string_view bytes);

// The bytes of a file that is not text as a Mixed UTF-8 text that keeps every byte: its valid
// characters as they are, and each other byte (a NUL, a control other than a tab or a LF, a CR,
// a byte that is no UTF-8, and the bytes of a character a control would not keep as it is) as
// its kept-byte character. Encoded in that form, the text gives the bytes back exactly.
std::string decodeKeepingEveryByte(std::string_view bytes);

}  // namespace kestrelle::text
