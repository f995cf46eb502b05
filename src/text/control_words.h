// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace kestrelle::text {

// What the reader does with a control word it knows; every other word is ignored.
enum class Action {
    // Destinations: the group that starts with one of these holds something other than text.
    FontTable,
    ColourTable,
    SkippedDestination,
    // Fields: the group of one, and its instruction.
    Field,
    FieldInstruction,
    // The document's code page.
    AnsiCodePage,
    MacCodePage,
    PcCodePage,
    PcaCodePage,
    SetCodePage,
    DefaultFont,
    // Font table entries, and \f in the text.
    Font,
    FontCharset,
    FontCodePage,
    // Colour table entries.
    Red,
    Green,
    Blue,
    // Character formatting.
    Plain,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Superscript,
    Subscript,
    NoSuperSub,
    RaiseBy,
    LowerBy,
    ForegroundColour,
    // Paragraph formatting.
    ParagraphDefaults,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    // Text and breaks.
    ParagraphBreak,
    SectionBreak,
    CellEnd,
    RowEnd,
    Character,
    Unicode,
    UnicodeFallbackLength,
};

struct ControlWord {
    Action action;
    char32_t character = 0;  // for Action::Character
};

// The control word of that name, or nullptr for a word the reader ignores.
const ControlWord* findControlWord(std::string_view name);

}  // namespace kestrelle::text
