// SPDX-License-Identifier: MIT
#include "text/text_decoding.h"

#include <uchardet.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "text/iconv_converter.h"
#include "text/internal/windows_1252.h"
#include "text/utf8.h"

namespace kestrelle::text {

namespace {

constexpr std::string_view kRichTextStart = "{\\rtf";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The detector reads this much of the text, from its first byte outside ASCII (or its first
// escape): enough for its statistics, and bounded because it is slow (a second for a megabyte of
// noise).
constexpr std::size_t kDetectionSample = 16 * 1024;

// The detector's name for Latin-1, which is read as its superset Windows-1252: the two differ
// only where Latin-1 has C1 controls that no text uses, so a quotation mark beyond the
// detector's sample still reads as one.
constexpr std::string_view kLatin1 = "ISO-8859-1";

constexpr char kEscape = '\x1B';

// The ISO-2022 encodings the detector names, and the supersets of them that they are read in.
constexpr std::pair<std::string_view, std::string_view> kIso2022Supersets[] = {
    {"ISO-2022-JP", "ISO-2022-JP-2"},
    {"ISO-2022-KR", "ISO-2022-KR"},
    {"ISO-2022-CN", "ISO-2022-CN-EXT"},
};

// Designations the detector does not know, and the encoding that has them. uchardet 0.0.7 never
// names ISO-2022-CN (its table for it gives '$' no class, so no designation matches), nor does it
// know the Chinese and Korean sets that ISO-2022-JP-2 adds; no other library here detects them.
constexpr std::pair<std::string_view, std::string_view> kDesignationsTheDetectorMisses[] = {
    {"\x1B$)A", "ISO-2022-CN-EXT"},  // GB 2312 into G1
    {"\x1B$)G", "ISO-2022-CN-EXT"},  // CNS 11643 plane 1 into G1
    {"\x1B$*H", "ISO-2022-CN-EXT"},  // CNS 11643 plane 2 into G2
    {"\x1B$)E", "ISO-2022-CN-EXT"},  // ISO-IR-165 into G1
    {"\x1B$+I", "ISO-2022-CN-EXT"},  // CNS 11643 plane 3 into G3
    {"\x1B$+J", "ISO-2022-CN-EXT"},  // plane 4
    {"\x1B$+K", "ISO-2022-CN-EXT"},  // plane 5
    {"\x1B$+L", "ISO-2022-CN-EXT"},  // plane 6
    {"\x1B$+M", "ISO-2022-CN-EXT"},  // plane 7
    {"\x1B$A", "ISO-2022-JP-2"},     // GB 2312 into G0
    {"\x1B$(C", "ISO-2022-JP-2"},    // KS C 5601 into G0
};

bool isAscii(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

enum class ByteOrder { LittleEndian, BigEndian };

char32_t utf16Unit(std::string_view bytes, std::size_t at, ByteOrder order) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return order == ByteOrder::LittleEndian ? first | second << 8 : first << 8 | second;
}

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A surrogate without its partner, and an odd byte at the end, become U+FFFD.
template <typename Text>
Text decodeUtf16(std::string_view bytes, ByteOrder order) {
    Text utf8;
    utf8.reserve(bytes.size() + bytes.size() / 2);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t unit = utf16Unit(bytes, at, order);
        const bool paired = isHighSurrogate(unit) && at + 3 < bytes.size() &&
                            isLowSurrogate(utf16Unit(bytes, at + 2, order));
        if (paired) {
            const char32_t low = utf16Unit(bytes, at + 2, order);
            appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            at += 2;
        } else {
            appendUtf8(utf8, unit);
        }
    }
    if (at < bytes.size()) appendUtf8(utf8, kReplacementCharacter);
    return utf8;
}

template <typename Text>
Text decodeWindows1252(std::string_view bytes) {
    Text utf8;
    utf8.reserve(2 * bytes.size());
    auto at = bytes.begin();
    while (at != bytes.end()) {
        const auto asciiEnd = std::find_if_not(at, bytes.end(), isAscii);
        utf8.append(at, asciiEnd);
        if (asciiEnd == bytes.end()) break;
        const auto code = static_cast<unsigned char>(*asciiEnd);
        const bool special = code < kFirstWindows1252Special + kWindows1252Specials.size();
        appendUtf8(utf8, special ? kWindows1252Specials[code - kFirstWindows1252Special] : code);
        at = asciiEnd + 1;
    }
    return utf8;
}

// The encoding uchardet names for the sample, in iconv's spelling; empty when it has no answer.
std::string detectedEncoding(std::string_view sample) {
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) {
        return {};
    }
    uchardet_data_end(detector.get());
    return uchardet_get_charset(detector.get());
}

// The detector's sample of the bytes from `start` on.
std::string_view sampleFrom(std::string_view bytes, std::size_t start) {
    return bytes.substr(std::min(start, bytes.size()), kDetectionSample);
}

// The ISO-2022 encoding, in iconv's name, of 7-bit text whose sample starts at its first escape;
// empty when it is in none. The detector's answers are read as their supersets, which glibc
// knows: ISO-2022-JP as ISO-2022-JP-2 (uchardet names JIS X 0212's ESC $ ( D ISO-2022-JP too).
std::string iso2022Encoding(std::string_view sample) {
    const std::string detected = detectedEncoding(sample);
    for (const auto& [name, superset] : kIso2022Supersets) {
        if (detected == name) return std::string(superset);
    }
    for (const auto& [designation, encoding] : kDesignationsTheDetectorMisses) {
        if (sample.find(designation) != std::string_view::npos) return std::string(encoding);
    }
    return {};
}

// 7-bit text that holds escape sequences may be in an ISO-2022 encoding: valid UTF-8 byte for
// byte, but meaning other characters. None when it is not, or does not decode in it.
template <typename Text>
std::optional<DecodedTextIn<Text>> decodeIso2022(std::string_view bytes) {
    const auto escape = bytes.find(kEscape);
    if (escape == std::string_view::npos || !std::all_of(bytes.begin(), bytes.end(), isAscii)) {
        return std::nullopt;
    }
    std::string encoding = iso2022Encoding(sampleFrom(bytes, escape));
    if (encoding.empty()) return std::nullopt;
    auto converter = IconvConverter::toUtf8From(encoding);
    if (!converter) return std::nullopt;
    auto utf8 = converter->convert<Text>(bytes);
    if (!utf8) return std::nullopt;
    return DecodedTextIn<Text>{std::move(*utf8), std::move(encoding)};
}

bool startsKeptByteCharacter(std::string_view bytes) {
    // U+EF00 to U+EFFF in UTF-8: EE BC 80 to EE BF BF.
    return bytes.size() >= 3 && bytes[0] == '\xEE' &&
           static_cast<unsigned char>(bytes[1]) >= 0xBC &&
           static_cast<unsigned char>(bytes[1]) <= 0xBF;
}

// Text that is UTF-8 but for a few bytes (a file cut inside its last character, a stray byte
// from another program) reads as UTF-8 with those bytes kept, rather than whole as
// Windows-1252, which would show every character beyond ASCII as two or three others. At most
// one byte in a hundred may be bad, and the valid characters beyond ASCII must outnumber the
// bad bytes: in a legacy 8-bit text nearly every byte beyond ASCII is bad, for its accented
// letters seldom happen to form UTF-8 sequences, and a short text with one bad byte in it is too
// little to tell. A text that already holds characters of the kept-byte range is not read so,
// since Save would write them as bytes. None when the text is not such.
template <typename Text>
std::optional<Text> decodeKeepingInvalidBytes(std::string_view bytes) {
    std::size_t bad = 0;
    std::size_t multibyte = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequenceLength(bytes.substr(at));
        if (length == 0) {
            ++bad;
            ++at;
            continue;
        }
        if (length > 1) ++multibyte;
        if (startsKeptByteCharacter(bytes.substr(at))) return std::nullopt;
        at += length;
    }
    constexpr std::size_t kBytesPerBadByte = 100;
    if (bad == 0 || bad * kBytesPerBadByte > bytes.size() || multibyte <= bad) {
        return std::nullopt;
    }
    Text utf8;
    utf8.reserve(bytes.size() + 2 * bad);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequenceLength(bytes.substr(at));
        if (length == 0) {
            appendUtf8(utf8, keptByteCharacter(static_cast<unsigned char>(bytes[at])));
            ++at;
        } else {
            utf8.append(bytes.substr(at, length));
            at += length;
        }
    }
    return utf8;
}

// What the other encodings make is a new text, made straight in the kind of string the bytes
// came in: a decrypted file's text never passes through an ordinary one.
template <typename Text>
DecodedTextIn<Text> decodeBytes(Text bytes) {
    if (isValidUtf8(bytes)) {
        if (auto iso2022 = decodeIso2022<Text>(bytes)) return std::move(*iso2022);
        const bool marked = bytes.starts_with(kUtf8ByteOrderMark);
        if (marked) bytes.erase(0, kUtf8ByteOrderMark.size());
        return {std::move(bytes), std::string(kUtf8), marked};
    }
    const std::string_view view(bytes);
    if (view.starts_with(kUtf16LittleEndianMark)) {
        return {
            decodeUtf16<Text>(view.substr(kUtf16LittleEndianMark.size()), ByteOrder::LittleEndian),
            std::string(kUtf16LittleEndian), true};
    }
    if (view.starts_with(kUtf16BigEndianMark)) {
        return {decodeUtf16<Text>(view.substr(kUtf16BigEndianMark.size()), ByteOrder::BigEndian),
                std::string(kUtf16BigEndian), true};
    }
    const bool marked = view.starts_with(kUtf8ByteOrderMark);
    if (auto kept = decodeKeepingInvalidBytes<Text>(marked ? view.substr(kUtf8ByteOrderMark.size())
                                                           : view)) {
        return {std::move(*kept), std::string(kUtf8), marked, true};
    }
    // The bytes are not UTF-8 by our strict check, whatever the detector says: its check is
    // laxer, and glibc's decoder would let sequences beyond U+10FFFF through.
    const auto outsideAscii = std::find_if_not(view.begin(), view.end(), isAscii);
    const std::string encoding =
        detectedEncoding(sampleFrom(view, static_cast<std::size_t>(outsideAscii - view.begin())));
    if (!encoding.empty() && encoding != kLatin1 && encoding != kUtf8) {
        if (auto converter = IconvConverter::toUtf8From(encoding)) {
            if (auto utf8 = converter->convert<Text>(view)) return {std::move(*utf8), encoding};
        }
    }
    return {decodeWindows1252<Text>(view), std::string(kWindows1252)};
}

}  // namespace

bool isRichText(std::string_view bytes) {
    return bytes.starts_with(kRichTextStart);
}

DecodedText decodeText(std::string bytes) {
    return decodeBytes(std::move(bytes));
}

DecodedTextIn<services::SecretText> decodeText(services::SecretText bytes) {
    return decodeBytes(std::move(bytes));
}

}  // namespace kestrelle::text
