// SPDX-License-Identifier: MIT
#include "text/text_encoding.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/iconv_converter.h"
#include "text/internal/windows_1252.h"
#include "text/utf8.h"

namespace kestrelle::text {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

std::string_view lineEndBytes(LineEnd end) {
    switch (end) {
        case LineEnd::CrLf:
            return "\r\n";
        case LineEnd::Lf:
            return "\n";
        case LineEnd::Cr:
            return "\r";
        case LineEnd::Mixed:
            return "\n";  // the CRs are in the text
    }
    return "\r\n";
}

// The kept CR of each CR LF of a Mixed text, gone: its lines are written with one kind of end.
std::string withoutKeptCarriageReturns(std::string_view text) {
    std::string crLf;
    appendUtf8(crLf, kKeptCarriageReturn);
    crLf.push_back('\n');
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t from = 0;;) {
        const std::size_t found = text.find(crLf, from);
        plain.append(text.substr(from, found - from));
        if (found == std::string_view::npos) return plain;
        plain.push_back('\n');
        from = found + crLf.size();
    }
}

std::string withLineEnds(std::string_view text, LineEnd end) {
    if (end == LineEnd::Lf || end == LineEnd::Mixed) return std::string(text);
    const std::string_view ending = lineEndBytes(end);
    std::string ended;
    ended.reserve(text.size() + text.size() / 16);
    for (std::size_t from = 0;;) {
        const std::size_t newline = text.find('\n', from);
        ended.append(text.substr(from, newline - from));
        if (newline == std::string_view::npos) return ended;
        ended.append(ending);
        from = newline + 1;
    }
}

// The character at `at` of text whose line ends are `end`, and its line.
Unencodable unencodableAt(std::string_view text, std::size_t at, LineEnd end) {
    const char lineEnd = lineEndBytes(end).back();
    if (at >= text.size()) return {{}, 0, 1};
    const auto before = text.substr(0, at);
    const std::size_t length = std::max<std::size_t>(1, sequenceLength(text.substr(at)));
    return {std::string(text.substr(at, length)), codePointOf(text.substr(at, length)),
            1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), lineEnd))};
}

// Each kept-byte character back as the byte it stood for; everything else as it is. `only`,
// when given, is the one kept byte that goes back.
std::string withKeptBytes(std::string_view utf8, std::optional<char32_t> only = std::nullopt) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = std::max<std::size_t>(1, sequenceLength(utf8.substr(at)));
        const char32_t codePoint = codePointOf(utf8.substr(at, length));
        if (isKeptByte(codePoint) && (!only || codePoint == *only)) {
            bytes.push_back(static_cast<char>(keptByteValue(codePoint)));
        } else {
            bytes.append(utf8.substr(at, length));
        }
        at += length;
    }
    return bytes;
}

// The decoder's own Windows-1252, inverted, so that the five bytes glibc leaves undefined go
// back as they came.
std::optional<unsigned char> windows1252Byte(char32_t codePoint) {
    if (codePoint < kFirstWindows1252Special || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    const auto found =
        std::find(kWindows1252Specials.begin(), kWindows1252Specials.end(), codePoint);
    if (found == kWindows1252Specials.end()) return std::nullopt;
    return static_cast<unsigned char>(kFirstWindows1252Special +
                                      (found - kWindows1252Specials.begin()));
}

EncodedText encodeWindows1252(std::string_view text, LineEnd end) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, sequenceLength(text.substr(at)));
        const std::optional<unsigned char> byte =
            windows1252Byte(codePointOf(text.substr(at, length)));
        if (!byte) return {{}, unencodableAt(text, at, end)};
        bytes.push_back(static_cast<char>(*byte));
        at += length;
    }
    return {std::move(bytes), std::nullopt};
}

EncodedText encodeWithIconv(std::string_view text, const TextForm& form) {
    std::optional<IconvConverter> converter = IconvConverter::fromUtf8To(form.encoding);
    // The encoding came from iconv itself when the file was read, so it knows it; should it
    // not, the first character stands for the whole text.
    if (!converter) return {{}, unencodableAt(text, 0, form.lineEnd)};
    IconvConverter::Converted converted = converter->convertAll(text);
    if (converted.failedAt) return {{}, unencodableAt(text, *converted.failedAt, form.lineEnd)};
    if (form.byteOrderMark) {
        converted.bytes.insert(
            0, form.encoding == kUtf16BigEndian ? kUtf16BigEndianMark : kUtf16LittleEndianMark);
    }
    return {std::move(converted.bytes), std::nullopt};
}

}  // namespace

bool writesTextAsItIs(const TextForm& form) {
    return form.encoding == kUtf8 && !holdsKeptBytes(form);
}

// The line ends and the byte order mark go in from the back, each byte moved once, within the
// room the text has or gets once.
std::string encodeInPlace(std::string text, const TextForm& form) {
    const std::string_view mark = form.byteOrderMark ? kUtf8ByteOrderMark : std::string_view();
    const std::string_view ending = lineEndBytes(form.lineEnd);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::size_t from = text.size();
    std::size_t to = from + mark.size() + lines * (ending.size() - 1);
    text.resize(to);
    while (from > 0) {
        const char byte = text[--from];
        if (byte == '\n') {
            to -= ending.size();
            std::copy(ending.begin(), ending.end(), text.begin() + static_cast<std::ptrdiff_t>(to));
        } else {
            text[--to] = byte;
        }
    }
    std::copy(mark.begin(), mark.end(), text.begin());
    return text;
}

EncodedText encodeText(std::string_view text, const TextForm& form) {
    std::string ended = form.lineEnd == LineEnd::Mixed
                            ? std::string(text)
                            : withLineEnds(withoutKeptCarriageReturns(text), form.lineEnd);
    if (form.encoding == kUtf8) {
        std::string bytes(form.byteOrderMark ? kUtf8ByteOrderMark : std::string_view());
        bytes += holdsKeptBytes(form) ? withKeptBytes(ended) : ended;
        return {std::move(bytes), std::nullopt};
    }
    // The CRs of a Mixed text are characters of its encoding; its other kept bytes, if any, are
    // for UTF-8 alone.
    if (form.lineEnd == LineEnd::Mixed) ended = withKeptBytes(ended, kKeptCarriageReturn);
    if (form.encoding == kWindows1252) return encodeWindows1252(ended, form.lineEnd);
    return encodeWithIconv(ended, form);
}

}  // namespace kestrelle::text
