// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::text {

// Font names are a few dozen characters at most (Windows keeps 31); a longer one is cut where a
// character ends, so that a name costs no more than this however long the document makes it.
inline constexpr std::size_t kLongestFontName = 256;
// Word processors write tens of fonts and colours; entries beyond these many are dropped, so
// that the tables stay small whatever the document holds.
inline constexpr std::size_t kMostFonts = 4096;
inline constexpr std::size_t kMostColours = 4096;

// The fonts of \fonttbl, read entry by entry: each number's family name and code page.
class FontTable {
public:
    void startEntry(int number);  // \fN inside the table
    void setCharset(int charset);
    void setCodePage(int codePage);  // \cpgN, which wins over the charset
    void appendToName(std::string_view utf8);
    // At ';' or at the end of the entry's group; a nameless entry is dropped, and so is a new one
    // beyond kMostFonts.
    void finishEntry();

    // Code pages: 0 stands for the document's own.
    int entryCodePage() const;
    int codePage(int number) const;
    std::string family(int number) const;  // empty for a font the table does not name

private:
    struct Font {
        std::string family;
        int codePage = 0;
    };

    std::map<int, Font> fonts_;
    int number_ = 0;
    int charset_ = 0;
    int codePage_ = 0;
    std::string name_;
};

// The colours of \colortbl, read entry by entry; an entry without components stands for the
// viewer's own text colour.
class ColourTable {
public:
    void setRed(int value);
    void setGreen(int value);
    void setBlue(int value);
    void finishEntry();  // at ';'; one beyond kMostColours is dropped

    std::optional<std::uint32_t> colour(int index) const;  // 0xRRGGBB

private:
    std::vector<std::optional<std::uint32_t>> colours_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool given_ = false;
};

}  // namespace kestrelle::text
