// SPDX-License-Identifier: MIT
#pragma once

#include <iconv.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrelle::text {

inline constexpr int kWindowsWestern = 1252;

// The Windows code page that a font's \fcharset names; none for the charsets that mean "the
// document's own code page" (ANSI, default, symbol) and for charsets nobody writes.
std::optional<int> codePageForCharset(int charset);

// True for the code pages whose characters take a lead byte and a trail byte.
bool isDoubleByte(int codePage);
bool isLeadByte(int codePage, unsigned char byte);

// Decodes code-page bytes to UTF-8 through iconv, keeping one converter per code page for the
// whole document; a single-byte code page is asked once for each of its bytes, and its text is
// then decoded through that table, since words with an accent each cost a call otherwise. Code
// pages outside the known Windows and Mac set are read as Windows-1252, so that a document cannot
// make us load arbitrary converters; a byte that does not decode becomes U+FFFD, and the text
// given back is always valid UTF-8. Code page 65001 is UTF-8 itself.
class CodePageDecoder {
public:
    CodePageDecoder() = default;
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    void decode(int codePage, std::string_view bytes, std::string& utf8);

private:
    using ByteTable = std::array<std::string, 256>;

    iconv_t converter(int codePage);
    const ByteTable* byteTable(int codePage);
    void decodeThroughIconv(int codePage, std::string_view bytes, std::string& utf8);
    void appendThroughIconv(int codePage, std::string_view bytes, std::string& utf8);

    std::map<int, iconv_t> converters_;  // a failed open is kept too, as (iconv_t)-1
    std::map<int, ByteTable> byteTables_;
};

}  // namespace kestrelle::text
