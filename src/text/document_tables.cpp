// SPDX-License-Identifier: MIT
#include "text/document_tables.h"

#include <algorithm>
#include <utility>

#include "text/code_pages.h"

namespace kestrelle::text {

namespace {

constexpr int kLargestColourComponent = 255;

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace

void FontTable::startEntry(int number) {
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

void FontTable::appendToName(std::string_view utf8) {
    name_.append(utf8);
}

void FontTable::finishEntry() {
    std::string family = trimmed(name_);
    name_.clear();
    if (!family.empty()) fonts_[number_] = {std::move(family), entryCodePage()};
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
    if (given_) {
        colours_.push_back(static_cast<std::uint32_t>((red_ << 16) | (green_ << 8) | blue_));
    } else {
        colours_.push_back(std::nullopt);
    }
    red_ = green_ = blue_ = 0;
    given_ = false;
}

std::optional<std::uint32_t> ColourTable::colour(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= colours_.size()) return std::nullopt;
    return colours_[static_cast<std::size_t>(index)];
}

}  // namespace kestrelle::text
