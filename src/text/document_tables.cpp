// SPDX-License-Identifier: MIT
#include "text/document_tables.h"

#include <algorithm>
#include <utility>

#include "text/code_pages.h"
#include "text/utf8.h"

namespace kestrelle::text {

namespace {

// Gathers the font and colour tables entry by entry and answers lookups by number. What is set
// between two entry ends collects in members and is stored when the entry is finished: a font
// under its stated number, a colour under its position. Lookups that find nothing give 0, an empty
// string or no colour rather than failing.
constexpr int kLargestColourComponent = 255;
constexpr std::string_view kBlanks = " \t";

std::string_view withoutLeadingBlanks(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

std::string withoutTrailingBlanks(std::string_view text) {
    const auto last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

}  // namespace

void FontTable::startEntry(int number) {
    // An entry still open is stored first, while the number and code page are still its own.
    finishEntry();
    number_ = number;
    charset_ = 0;
    codePage_ = 0;
}

void FontTable::setCharset(int charset) {
    charset_ = charset;
}

void FontTable::setCodePage(int codePage) {
    codePage_ = std::max(codePage, 0);
}

// Blanks before the name are dropped as they come, so that they do not count against its bound.
void FontTable::appendToName(std::string_view utf8) {
    if (name_.empty()) utf8 = withoutLeadingBlanks(utf8);
    // The subtraction cannot wrap, as each append keeps the name within the bound.
    name_.append(utf8Prefix(utf8, kLongestFontName - name_.size()));
}

void FontTable::finishEntry() {
    std::string family = withoutTrailingBlanks(name_);
    name_.clear();
    // When the table is full, a number already in it can still be redefined.
    if (family.empty() || (fonts_.size() >= kMostFonts && !fonts_.contains(number_))) return;
    fonts_[number_] = {std::move(family), entryCodePage()};
}

int FontTable::entryCodePage() const {
    return codePage_ > 0 ? codePage_ : codePageForCharset(charset_).value_or(0);
}

int FontTable::codePage(int number) const {
    const auto font = fonts_.find(number);
    return font == fonts_.end() ? 0 : font->second.codePage;
}

std::string FontTable::family(int number) const {
    const auto font = fonts_.find(number);
    return font == fonts_.end() ? std::string() : font->second.family;
}

void ColourTable::setRed(int value) {
    red_ = std::clamp(value, 0, kLargestColourComponent);
    given_ = true;
}

void ColourTable::setGreen(int value) {
    green_ = std::clamp(value, 0, kLargestColourComponent);
    given_ = true;
}

void ColourTable::setBlue(int value) {
    blue_ = std::clamp(value, 0, kLargestColourComponent);
    given_ = true;
}

void ColourTable::finishEntry() {
    if (colours_.size() < kMostColours) {
        // An entry without components still takes its place, so that later indices stay right. Red
        // 255, green 128 and blue 0 give 0xFF8000.
        colours_.push_back(
            given_ ? std::optional(static_cast<std::uint32_t>((red_ << 16) | (green_ << 8) | blue_))
                   : std::nullopt);
    }
    red_ = green_ = blue_ = 0;
    given_ = false;
}

std::optional<std::uint32_t> ColourTable::colour(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= colours_.size()) return std::nullopt;
    return colours_[static_cast<std::size_t>(index)];
}

}  // namespace kestrelle::text
