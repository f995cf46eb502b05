// SPDX-License-Identifier: MIT
#include "fake/fake_text_box.h"

#include "fake/characters.h"

namespace kestrelle::fake {

namespace {

// Cuts between characters, not bytes, so a UTF-8 character is not split.
std::string firstCharacters(std::string_view text, long count) {
    return std::string(text.substr(0, byteOffset(text, count)));
}

}  // namespace

FakeTextBox::FakeTextBox(const platform::ControlSpec& design, std::string path, Journal& journal)
    : design_(design), path_(std::move(path)), journal_(journal), text_(design.text) {}

// The program's text is neither cut to maxLength nor followed by the change handler, unlike typed
// text.
void FakeTextBox::setText(const std::string& text) {
    journal_.push_back("text " + path_ + " = " + text);
    text_ = text;
}

void FakeTextBox::type(std::string_view typed) {
    // A maxLength of 0 or less means no limit.
    text_ = design_.maxLength > 0 ? firstCharacters(typed, design_.maxLength) : std::string(typed);
    if (design_.change) design_.change();
}

std::string FakeTextBox::shown() const {
    if (design_.passwordChar.empty()) return text_;
    std::string shown;
    // One password character for each character, not byte: "é" shows one.
    for (long i = 0; i < characterCount(text_); ++i) shown += design_.passwordChar;
    return shown;
}

}  // namespace kestrelle::fake
