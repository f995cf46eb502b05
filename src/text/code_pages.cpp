// SPDX-License-Identifier: MIT
#include "text/code_pages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "text/utf8.h"

namespace kestrelle::text {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);

constexpr int kMacRoman = 10000;
constexpr int kUtf8 = 65001;
constexpr int kShiftJis = 932;
constexpr int kJohab = 1361;
constexpr int kSimplifiedChinese = 936;
constexpr int kKorean = 949;
constexpr int kTraditionalChinese = 950;
constexpr int kHebrew = 1255;
constexpr int kVietnamese = 1258;

// The \fcharset values of the RTF font table and the Windows code pages they stand for.
constexpr std::array<std::pair<int, int>, 17> kCharsetCodePages = {{
    {77, kMacRoman},             // Mac
    {128, kShiftJis},            // Shift-JIS
    {129, kKorean},              // Hangul
    {130, kJohab},               // Johab
    {134, kSimplifiedChinese},   // GB2312
    {136, kTraditionalChinese},  // Big5
    {161, 1253},                 // Greek
    {162, 1254},                 // Turkish
    {163, kVietnamese},          // Vietnamese
    {177, kHebrew},              // Hebrew
    {178, 1256},                 // Arabic
    {186, 1257},                 // Baltic
    {204, 1251},                 // Russian
    {222, 874},                  // Thai
    {238, 1250},                 // Eastern European
    {254, 437},                  // PC 437
    {255, 850},                  // OEM
}};

// The code pages that word processors write and glibc's iconv knows as "CPnnnn".
constexpr std::array<int, 32> kKnownCodePages = {
    437,       737,
    775,       850,
    852,       855,
    857,       860,
    861,       862,
    863,       864,
    865,       866,
    869,       874,
    kShiftJis, kSimplifiedChinese,
    kKorean,   kTraditionalChinese,
    1125,      1250,
    1251,      1252,
    1253,      1254,
    kHebrew,   1256,
    1257,      kVietnamese,
    1361,      kMacRoman,
};

std::string iconvName(int codePage) {
    if (codePage == kMacRoman) return "MACINTOSH";
    return "CP" + std::to_string(codePage);
}

// Converters that join a letter and a following combining mark into one character: their
// bytes cannot be decoded one at a time.
bool composes(int codePage) {
    return codePage == kHebrew || codePage == kVietnamese;
}

bool isKnown(int codePage) {
    return std::find(kKnownCodePages.begin(), kKnownCodePages.end(), codePage) !=
           kKnownCodePages.end();
}

}  // namespace

std::optional<int> codePageForCharset(int charset) {
    for (const auto& [rtfCharset, codePage] : kCharsetCodePages) {
        if (rtfCharset == charset) return codePage;
    }
    return std::nullopt;
}

bool isDoubleByte(int codePage) {
    return codePage == kShiftJis || codePage == kSimplifiedChinese || codePage == kKorean ||
           codePage == kTraditionalChinese || codePage == kJohab;
}

bool isLeadByte(int codePage, unsigned char byte) {
    switch (codePage) {
        case kShiftJis:
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        case kJohab:
            return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xF9);
        case kSimplifiedChinese:
        case kKorean:
        case kTraditionalChinese:
            return byte >= 0x81 && byte <= 0xFE;
        default:
            return false;
    }
}

CodePageDecoder::~CodePageDecoder() {
    for (const auto& [codePage, handle] : converters_) {
        if (handle != kNoConverter) iconv_close(handle);
    }
}

iconv_t CodePageDecoder::converter(int codePage) {
    if (!isKnown(codePage)) codePage = kWindowsWestern;
    auto found = converters_.find(codePage);
    if (found == converters_.end()) {
        found =
            converters_.emplace(codePage, iconv_open("UTF-8", iconvName(codePage).c_str())).first;
    }
    if (found->second == kNoConverter && codePage != kWindowsWestern) {
        return converter(kWindowsWestern);
    }
    return found->second;
}

const CodePageDecoder::ByteTable* CodePageDecoder::byteTable(int codePage) {
    // Keyed by the code page actually used, so that a document cannot make us build more
    // tables than there are known code pages.
    if (!isKnown(codePage)) codePage = kWindowsWestern;
    if (isDoubleByte(codePage) || composes(codePage)) return nullptr;
    auto found = byteTables_.find(codePage);
    if (found == byteTables_.end()) {
        ByteTable table;
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            const char single = static_cast<char>(byte);
            decodeThroughIconv(codePage, std::string_view(&single, 1), table[byte]);
        }
        found = byteTables_.emplace(codePage, std::move(table)).first;
    }
    return &found->second;
}

void CodePageDecoder::decode(int codePage, std::string_view bytes, std::string& utf8) {
    // glibc's UTF-8 decoder lets sequences beyond U+10FFFF through; ours lets nothing through
    // that is not Unicode.
    if (codePage == kUtf8) {
        utf8 += toValidUtf8(bytes);
        return;
    }
    if (const ByteTable* table = byteTable(codePage)) {
        for (char byte : bytes) utf8 += (*table)[static_cast<unsigned char>(byte)];
        return;
    }
    decodeThroughIconv(codePage, bytes, utf8);
}

void CodePageDecoder::decodeThroughIconv(int codePage, std::string_view bytes, std::string& utf8) {
    const std::size_t start = utf8.size();
    appendThroughIconv(codePage, bytes, utf8);
    // What glibc writes is checked, not trusted: some of its decoders write values beyond
    // Unicode. Such a sequence becomes U+FFFD, as a byte that does not decode does.
    const std::string_view written = std::string_view(utf8).substr(start);
    if (!isValidUtf8(written)) utf8.replace(start, written.size(), toValidUtf8(written));
}

void CodePageDecoder::appendThroughIconv(int codePage, std::string_view bytes, std::string& utf8) {
    const iconv_t handle = converter(codePage);
    if (handle == kNoConverter) {
        for (char byte : bytes) {
            appendUtf8(utf8, static_cast<unsigned char>(byte) < 0x80 ? static_cast<char32_t>(byte)
                                                                     : kReplacementCharacter);
        }
        return;
    }
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write there
    std::size_t inLeft = bytes.size();
    std::array<char, 1024> buffer;
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        utf8.append(buffer.data(), out);
        if (result == kIconvFailed && error != E2BIG) {
            // An invalid or unfinished sequence: one replacement, then go on after its first byte.
            appendUtf8(utf8, kReplacementCharacter);
            ++in;
            --inLeft;
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Some converters (Vietnamese, Hebrew) hold a character back in case a combining mark
    // follows; the bytes end here, so let it out.
    char* out = buffer.data();
    std::size_t outLeft = buffer.size();
    iconv(handle, nullptr, nullptr, &out, &outLeft);
    utf8.append(buffer.data(), out);
}

}  // namespace kestrelle::text
