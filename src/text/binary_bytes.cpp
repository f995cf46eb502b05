// SPDX-License-Identifier: MIT
#include "text/binary_bytes.h"

#include <algorithm>

#include "text/text_form.h"
#include "text/utf8.h"

namespace kestrelle::text {

namespace {

// As much of a file as is looked at: gedit and file(1) look at a beginning of this order.
constexpr std::size_t kLookedAt = 64 * 1024;

constexpr std::string_view kSignatures[] = {
    "\x89PNG\r\n\x1A\n",  // PNG
    "\xFF\xD8\xFF",       // JPEG
    "GIF87a",             // GIF
    "GIF89a",
    "%PDF-",       // PDF
    "PK\x03\x04",  // ZIP, and the Office documents and others built on it
    "PK\x05\x06",  // an empty ZIP
    "\x7F"
    "ELF",       // a program or library
    "\x1F\x8B",  // gzip
};

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// ASCII that every control keeps as it is: the printable characters, the tab and the LF.
bool keptAsItIs(unsigned char byte) {
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n';
}

// Characters beyond ASCII that a control changes or gives back otherwise: the C1 controls, the
// line and paragraph separators (line breaks to a control), the noncharacters Qt marks frames
// with, the byte order mark, and the kept-byte range itself.
bool keptAsItIs(char32_t codePoint) {
    return !(codePoint < 0xA0 || codePoint == 0x2028 || codePoint == 0x2029 ||
             (codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || codePoint == 0xFEFF ||
             (codePoint & 0xFFFE) == 0xFFFE || isKeptByte(codePoint));
}

}  // namespace

bool looksBinary(std::string_view bytes) {
    const auto starts = [bytes](std::string_view signature) {
        return bytes.starts_with(signature);
    };
    if (std::any_of(std::begin(kSignatures), std::end(kSignatures), starts)) return true;
    if (starts(kUtf16LittleEndianMark) || starts(kUtf16BigEndianMark)) return false;
    return bytes.substr(0, kLookedAt).find('\0') != std::string_view::npos;
}

std::string decodeKeepingEveryByte(std::string_view bytes) {
    std::string text;
    text.reserve(3 * bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = byte < 0x80 ? 1 : sequenceLength(bytes.substr(at));
        if (length > 1 && keptAsItIs(codePointOf(bytes.substr(at, length)))) {
            text.append(bytes.substr(at, length));
            at += length;
            continue;
        }
        if (byte < 0x80 && keptAsItIs(byte)) {
            text.push_back(static_cast<char>(byte));
        } else {
            appendUtf8(text, keptByteCharacter(byte));
        }
        ++at;
    }
    return text;
}

}  // namespace kestrelle::text
