// SPDX-License-Identifier: MIT
#include "text/iconv_converter.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrelle::text {
namespace {

// Checks the conversion of encoded bytes to UTF-8: toUtf8From gives a converter for a named
// encoding, or an empty value for an unknown name, and convert gives the text or nullopt. One
// converter serves several calls, so the tests also call it again after a long text and after a
// refusal.
TEST(IconvConverter, ConvertsWholeTextThatGrowsPastItsFirstRoom) {
    auto converter = IconvConverter::toUtf8From("WINDOWS-1252");
    ASSERT_TRUE(converter);
    std::string euros;
    for (int i = 0; i < 1000; ++i) euros += "\xE2\x82\xAC";  // three bytes from one

    // 1,000 bytes become 3,000, so room sized by the input would not hold the result.
    EXPECT_EQ(converter->convert(std::string(1000, '\x80')), euros);
    EXPECT_EQ(converter->convert(""), "");
}

TEST(IconvConverter, RefusesWhatIsNotOfTheEncoding) {
    auto big5 = IconvConverter::toUtf8From("BIG5");
    ASSERT_TRUE(big5);
    EXPECT_EQ(big5->convert("\xA4\xA4"), "\xE4\xB8\xAD");
    EXPECT_EQ(big5->convert("\xA4"), std::nullopt);        // cut off inside a character
    EXPECT_EQ(big5->convert("\xFF\xFF"), std::nullopt);    // no such character
    EXPECT_EQ(big5->convert("\xA4\xA4"), "\xE4\xB8\xAD");  // a refusal leaves no state behind

    EXPECT_FALSE(IconvConverter::toUtf8From("NO-SUCH-ENCODING"));
}

// glibc's UTF-8 and UCS-4 decoders write values beyond U+10FFFF as they find them.
TEST(IconvConverter, GivesValidUtf8WhereGlibcWritesValuesBeyondUnicode) {
    using namespace std::string_literals;
    const std::string replacement = "\xEF\xBF\xBD";
    struct Row {
        const char* encoding;
        std::string bytes;
        std::string utf8;
    };
    // Each byte of a value beyond U+10FFFF gives one U+FFFD: F4 B6 BF 80 would be 0x136FC0 and
    // gives four. The UCS-4 rows hold 0x110000, the first value past the end, in both byte orders.
    // Their literals need the s suffix, as a plain literal would end at its first zero byte.
    const Row rows[] = {
        {"UTF-8",
         "a\xF4\xB6\xBF\x80"
         "b",
         "a" + replacement + replacement + replacement + replacement + "b"},
        {"UTF-8", "\xF8\x88\x80\x80\x80",
         replacement + replacement + replacement + replacement + replacement},
        {"UCS-4BE", "\0\0\0a\0\x11\0\0"s,
         "a" + replacement + replacement + replacement + replacement},
        {"UCS-4LE", "\0\0\x11\0"s, replacement + replacement + replacement + replacement},
    };
    for (const Row& row : rows) {
        auto converter = IconvConverter::toUtf8From(row.encoding);
        ASSERT_TRUE(converter) << row.encoding;
        EXPECT_EQ(converter->convert(row.bytes), row.utf8) << row.encoding;
    }
}

}  // namespace
}  // namespace kestrelle::text
