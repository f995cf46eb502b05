// SPDX-License-Identifier: MIT
#include "text/fields.h"

#include <algorithm>
#include <cctype>

#include "text/utf8.h"

namespace kestrelle::text {

namespace {

// An instruction is a field's name and a few words; a longer one is cut, so that it cannot cost
// more than this however long the document makes it.
constexpr std::size_t kLongestInstruction = 4096;

constexpr std::string_view kMacroButton = "MACROBUTTON";
constexpr std::string_view kBlanks = " \t";

// The first word of the text, and the text after it and the blanks that follow it.
std::string_view takeWord(std::string_view& text) {
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    const std::string_view word = text.substr(0, text.find_first_of(kBlanks));
    text.remove_prefix(word.size());
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return word;
}

// Field names are read whatever their case.
bool sameName(std::string_view name, std::string_view expected) {
    return std::equal(
        name.begin(), name.end(), expected.begin(), expected.end(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
        });
}

// What a MACROBUTTON field shows: the words after the macro's name. Nothing for other fields.
std::string_view macroButtonText(std::string_view instruction) {
    if (!sameName(takeWord(instruction), kMacroButton)) return {};
    takeWord(instruction);  // the macro's name
    return instruction.substr(0, instruction.find_last_not_of(kBlanks) + 1);
}

}  // namespace

void Fields::start(std::size_t depth, std::size_t shown) {
    if (fields_.empty() || fields_.back().depth < depth) fields_.push_back({depth, shown, {}});
}

void Fields::appendToInstruction(std::string_view utf8) {
    if (fields_.empty()) return;  // the instruction of a field that has ended
    std::string& instruction = fields_.back().instruction;
    instruction.append(utf8Prefix(utf8, kLongestInstruction - instruction.size()));
}

std::string Fields::end(std::size_t depth, std::size_t shown) {
    std::string shownInstead;
    while (!fields_.empty() && fields_.back().depth >= depth) {
        if (fields_.back().shownBefore == shown) {
            shownInstead = macroButtonText(fields_.back().instruction);
        }
        fields_.pop_back();
    }
    return shownInstead;
}

}  // namespace kestrelle::text
