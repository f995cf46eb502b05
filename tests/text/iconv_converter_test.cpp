// SPDX-License-Identifier: MIT
#include "text/iconv_converter.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrelle::text {
namespace {

TEST(IconvConverter, ConvertsWholeTextThatGrowsPastItsFirstRoom) {
    auto converter = IconvConverter::toUtf8From("WINDOWS-1252");
    ASSERT_TRUE(converter);
    std::string euros;
    for (int i = 0; i < 1000; ++i) euros += "\xE2\x82\xAC";  // three bytes from one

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

}  // namespace
}  // namespace kestrelle::text
