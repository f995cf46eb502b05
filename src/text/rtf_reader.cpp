// SPDX-License-Identifier: MIT
#include "text/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/code_pages.h"
#include "text/control_words.h"
#include "text/document_builder.h"
#include "text/document_tables.h"
#include "text/fields.h"
#include "text/interned_formats.h"
#include "text/rtf_tokenizer.h"
#include "text/utf8.h"

namespace kestrelle::text {

namespace {

// Word processors nest groups a few dozen deep; each level holds a copy of the group's state.
// Groups nested deeper than this are still counted, so that the braces stay balanced, but
// nothing inside them is read.
constexpr std::size_t kMaxGroupDepth = 256;

// Sizes are kept in half points, as the control word states them: 24 is 12 points.
constexpr int kDefaultHalfPoints = 24;
constexpr int kSmallestHalfPoints = 2;
constexpr int kLargestHalfPoints = 3276;    // 1638 points, the largest size word processors offer
constexpr int kLargestIndentTwips = 31680;  // 22 inches, the widest page RTF describes
constexpr int kLargestFallbackLength = 255;
constexpr int kMacRomanCodePage = 10000;
constexpr int kPcCodePage = 437;
constexpr int kPcaCodePage = 850;

// Where a group's text goes. Each group has its own copy, so a table, an instruction or a skipped
// part ends by itself at the closing brace.
enum class Destination { Text, FontTable, ColourTable, FieldInstruction, Skipped };

constexpr const char* kOutOfMemory = "There is not enough memory to read the document.";

// The formats made from character states that the reader remembers at most.
constexpr std::size_t kMostMadeFormats = 64;

// The font that \plain and a missing \f stand for: the document's \deff.
constexpr int kDocumentDefaultFont = -1;

// The character formatting as RTF states it, by font and colour numbers.
struct CharacterState {
    int font = kDocumentDefaultFont;
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VerticalPosition position = VerticalPosition::Baseline;
    int colourIndex = 0;

    // Lets currentFormat tell whether the format it made last still applies.
    bool operator==(const CharacterState&) const = default;
};

struct CharacterStateHash {
    std::size_t operator()(const CharacterState& state) const {
        std::size_t hash = std::hash<int>{}(state.font);
        for (const int field :
             {state.halfPoints, state.colourIndex, static_cast<int>(state.position),
              (state.bold ? 1 : 0) | (state.italic ? 2 : 0) | (state.underline ? 4 : 0) |
                  (state.strike ? 8 : 0)}) {
            hash = hash * 31 + std::hash<int>{}(field);
        }
        return hash;
    }
};

// What a '{' saves and the matching '}' restores.
struct GroupState {
    Destination destination = Destination::Text;
    CharacterState character;
    ParagraphFormat paragraph;
    int fallbackLength = 1;  // \uc: how many characters after each \u stand in for it
};

// Control characters other than tab are no text, however they are written: a line end inside
// a run would break the paragraph in two.
bool isControlCharacter(char32_t c) {
    return c < 0x20 && c != '\t';
}

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

class RtfReader {
public:
    RtfReader(std::string_view rtf, const ParagraphSink& sink) : tokens_(rtf), builder_(sink) {}

    void read();

private:
    GroupState& state() { return groups_.back(); }
    void startGroup();
    void endGroup();
    void controlWord(const Token& token, bool starred);
    void startFieldInstruction(GroupState& group, bool inText);
    void controlSymbol(char symbol);
    void destinationText(std::string_view bytes);
    void plainBytes(std::string_view bytes);
    void codePageByte(unsigned char byte);
    void unicode(std::int32_t value);
    bool takeFallbackCharacter();

    void output(std::string_view utf8);
    void outputCharacter(char32_t codePoint);
    void flushBytes();
    void flushLoneSurrogate();
    void endParagraph();
    void finishFont();
    void finishColour();
    int currentCodePage() const;
    int fontNumber(const CharacterState& character) const {
        return character.font == kDocumentDefaultFont ? defaultFont_ : character.font;
    }
    const SharedCharacterFormat& currentFormat();
    // The font or colour table changed: formats are made anew from it.
    void forgetMadeFormats() {
        formatSource_.reset();
        format_ = nullptr;
        madeFormats_.clear();
    }

    RtfTokenizer tokens_;
    // Innermost group last. Empty only before the first '{', as the outermost group is never
    // popped.
    std::vector<GroupState> groups_;
    bool starred_ = false;  // the token before was \* in the text
    // Open groups beyond kMaxGroupDepth, which have no entry in groups_.
    std::size_t groupsTooDeep_ = 0;
    bool rootClosed_ = false;

    int documentCodePage_ = kWindowsWestern;
    int defaultFont_ = 0;
    FontTable fonts_;
    ColourTable colours_;

    CodePageDecoder decoder_;
    std::string pendingBytes_;  // code-page bytes not yet decoded, all of pendingCodePage_
    int pendingCodePage_ = kWindowsWestern;
    // The last pending byte is a lead byte, so the next byte belongs to it whatever its value.
    bool awaitingTrailByte_ = false;
    // The first half of a surrogate pair, waiting for the second; 0 when none waits.
    char32_t highSurrogate_ = 0;
    int fallbackToSkip_ = 0;
    std::string decoded_;

    Fields fields_;
    std::size_t shown_ = 0;  // bytes of text handed to the builder

    // The format of the text, made from formatSource_ and kept while neither it nor the font
    // and colour tables change; and every format made so from a state, while the tables stay as
    // they are: a letter switches among a few formats at every other word, and making a format
    // anew (its font's name copied, hashed and compared) was a third of the reader's time.
    InternedFormats formats_;
    const SharedCharacterFormat* format_ = nullptr;  // in madeFormats_, made from formatSource_
    std::optional<CharacterState> formatSource_;
    std::unordered_map<CharacterState, SharedCharacterFormat, CharacterStateHash> madeFormats_;
    DocumentBuilder builder_;
};

void RtfReader::read() {
    // The stack never grows beyond this, so its groups never move in memory.
    groups_.reserve(kMaxGroupDepth);
    for (Token token = tokens_.next(); token.kind != TokenKind::End && !rootClosed_;
         token = tokens_.next()) {
        // The star counts for the very next token only.
        const bool starred = std::exchange(starred_, false);
        // Any other token may change the font, the code page or the destination, so the bytes
        // before it are decoded first. Text and hex bytes do not flush here, because one
        // double-byte character may be split between them.
        if (token.kind != TokenKind::Text && token.kind != TokenKind::HexByte) flushBytes();
        if (token.kind == TokenKind::GroupStart) {
            startGroup();
            continue;
        }
        if (token.kind == TokenKind::GroupEnd) {
            endGroup();
            continue;
        }
        if (groups_.empty() || groupsTooDeep_ > 0) continue;  // outside the document, or too deep
        switch (token.kind) {
            case TokenKind::ControlWord:
                if (!takeFallbackCharacter()) controlWord(token, starred);
                break;
            case TokenKind::ControlSymbol:
                if (!takeFallbackCharacter()) controlSymbol(token.symbol);
                break;
            case TokenKind::HexByte:
                if (!takeFallbackCharacter() && state().destination != Destination::Skipped) {
                    codePageByte(token.byte);
                }
                break;
            case TokenKind::Binary:
                takeFallbackCharacter();
                break;
            case TokenKind::Text:
                destinationText(token.word);
                break;
            default:
                break;
        }
    }
    // With no group ever opened, nothing is pending and neither call reaches state(), which needs
    // a group.
    flushBytes();
    flushLoneSurrogate();
    // The outermost group is still on the stack here, even after its brace, and gives the last
    // paragraph its format.
    builder_.finish(groups_.empty() ? ParagraphFormat{} : state().paragraph);
}

void RtfReader::startGroup() {
    // A brace ends the fallback even when fewer characters than announced have come.
    fallbackToSkip_ = 0;
    if (groups_.empty()) {
        groups_.emplace_back();
    } else if (groups_.size() < kMaxGroupDepth && groupsTooDeep_ == 0) {
        // A new group starts with all that its parent has set; changes to the copy do not reach
        // the parent.
        groups_.push_back(state());
    } else {
        ++groupsTooDeep_;
    }
}

void RtfReader::endGroup() {
    fallbackToSkip_ = 0;
    // The braces of the groups that were only counted close first, before one that was read.
    if (groupsTooDeep_ > 0) {
        --groupsTooDeep_;
        return;
    }
    if (groups_.empty()) return;  // a stray '}' before the document starts
    // Keeps an entry that has no ';' before its brace. If the ';' has come, the name is empty and
    // nothing is stored.
    if (state().destination == Destination::FontTable) finishFont();
    // The depth is the one given to fields_.start, so this finds the field of the group that
    // closes now. The text shown instead is written before the group is popped and so takes that
    // group's formatting.
    const std::string shownInsteadOfAResult = fields_.end(groups_.size(), shown_);
    if (!shownInsteadOfAResult.empty()) output(shownInsteadOfAResult);
    if (groups_.size() == 1) {
        rootClosed_ = true;  // what follows the document's last brace is not part of it
        return;
    }
    groups_.pop_back();
}

// A control word that stands in for the last \u is dropped; true when one was.
bool RtfReader::takeFallbackCharacter() {
    if (fallbackToSkip_ == 0) return false;
    --fallbackToSkip_;
    return true;
}

void RtfReader::controlWord(const Token& token, bool starred) {
    const ControlWord* word = findControlWord(token.word);
    if (word == nullptr) return;
    GroupState& group = state();
    const std::int32_t parameter = token.parameter;
    const bool on = !token.hasParameter || parameter != 0;
    if (group.destination == Destination::Skipped) {
        // \* skips a destination unless we read it: a field's instruction is one.
        if (starred && word->action == Action::FieldInstruction) startFieldInstruction(group, true);
        return;
    }
    CharacterState& character = group.character;
    switch (word->action) {
        case Action::FontTable:
            group.destination = Destination::FontTable;
            break;
        case Action::ColourTable:
            group.destination = Destination::ColourTable;
            break;
        case Action::SkippedDestination:
            group.destination = Destination::Skipped;
            break;
        case Action::Field:
            if (group.destination == Destination::Text) fields_.start(groups_.size(), shown_);
            break;
        case Action::FieldInstruction:
            startFieldInstruction(group, group.destination == Destination::Text);
            break;
        case Action::AnsiCodePage:
            documentCodePage_ = kWindowsWestern;
            break;
        case Action::MacCodePage:
            documentCodePage_ = kMacRomanCodePage;
            break;
        case Action::PcCodePage:
            documentCodePage_ = kPcCodePage;
            break;
        case Action::PcaCodePage:
            documentCodePage_ = kPcaCodePage;
            break;
        case Action::SetCodePage:
            if (parameter > 0) documentCodePage_ = parameter;
            break;
        case Action::DefaultFont:
            defaultFont_ = parameter;
            forgetMadeFormats();
            break;
        case Action::Font:
            if (group.destination == Destination::FontTable) {
                fonts_.startEntry(parameter);
                forgetMadeFormats();
            } else {
                character.font = parameter;
            }
            break;
        case Action::FontCharset:
            fonts_.setCharset(parameter);
            break;
        case Action::FontCodePage:
            fonts_.setCodePage(parameter);
            break;
        case Action::Red:
            colours_.setRed(parameter);
            break;
        case Action::Green:
            colours_.setGreen(parameter);
            break;
        case Action::Blue:
            colours_.setBlue(parameter);
            break;
        case Action::Plain:
            character = {};
            break;
        case Action::FontSize:
            character.halfPoints =
                token.hasParameter ? std::clamp(parameter, kSmallestHalfPoints, kLargestHalfPoints)
                                   : kDefaultHalfPoints;
            break;
        case Action::Bold:
            character.bold = on;
            break;
        case Action::Italic:
            character.italic = on;
            break;
        case Action::Underline:
            character.underline = on;
            break;
        case Action::UnderlineNone:
            character.underline = false;
            break;
        case Action::Strike:
            character.strike = on;
            break;
        case Action::Superscript:
            character.position = VerticalPosition::Superscript;
            break;
        case Action::Subscript:
            character.position = VerticalPosition::Subscript;
            break;
        case Action::NoSuperSub:
            character.position = VerticalPosition::Baseline;
            break;
        case Action::RaiseBy:
            character.position =
                parameter > 0 ? VerticalPosition::Superscript : VerticalPosition::Baseline;
            break;
        case Action::LowerBy:
            character.position =
                parameter > 0 ? VerticalPosition::Subscript : VerticalPosition::Baseline;
            break;
        case Action::ForegroundColour:
            character.colourIndex = parameter;
            break;
        case Action::ParagraphDefaults:
            group.paragraph = {};
            break;
        case Action::AlignLeft:
            group.paragraph.alignment = Alignment::Left;
            break;
        case Action::AlignCentre:
            group.paragraph.alignment = Alignment::Centre;
            break;
        case Action::AlignRight:
            group.paragraph.alignment = Alignment::Right;
            break;
        case Action::AlignJustify:
            group.paragraph.alignment = Alignment::Justify;
            break;
        case Action::LeftIndent:
            group.paragraph.leftIndentTwips =
                std::clamp(parameter, -kLargestIndentTwips, kLargestIndentTwips);
            break;
        case Action::RightIndent:
            group.paragraph.rightIndentTwips =
                std::clamp(parameter, -kLargestIndentTwips, kLargestIndentTwips);
            break;
        case Action::FirstLineIndent:
            group.paragraph.firstLineIndentTwips =
                std::clamp(parameter, -kLargestIndentTwips, kLargestIndentTwips);
            break;
        case Action::ParagraphBreak:
            endParagraph();
            break;
        case Action::SectionBreak:
            // A section break also ends its paragraph; most writers put a \par before it,
            // which must not leave an empty paragraph behind.
            if (!builder_.paragraphEmpty()) endParagraph();
            break;
        case Action::CellEnd:
            if (group.destination == Destination::Text) {
                flushLoneSurrogate();
                builder_.endCell(currentFormat());
            }
            break;
        case Action::RowEnd:
            if (group.destination == Destination::Text) {
                flushLoneSurrogate();
                builder_.endRow(group.paragraph);
            }
            break;
        case Action::Character:
            outputCharacter(word->character);
            break;
        case Action::Unicode:
            unicode(parameter);
            break;
        case Action::UnicodeFallbackLength:
            group.fallbackLength = std::clamp(parameter, 0, kLargestFallbackLength);
            break;
    }
}

void RtfReader::controlSymbol(char symbol) {
    switch (symbol) {
        case '*':
            // Only a star in the text may lead to a field instruction that is read; in a table or
            // an instruction, the starred group is skipped whatever follows.
            starred_ = state().destination == Destination::Text;
            state().destination = Destination::Skipped;  // a destination we may ignore
            break;
        case '\\':
        case '{':
        case '}':
            output(std::string_view(&symbol, 1));
            break;
        case '~':
            outputCharacter(U'\u00A0');
            break;
        case '_':
            outputCharacter(U'\u2011');
            break;
        case '\n':
            // A backslash before a line end means the same as \par.
            if (state().destination == Destination::Text) endParagraph();
            break;
        default:
            break;  // \- (optional hyphen), \: and \| show nothing
    }
}

// Text in the font table names the font up to its ';', in the colour table ';' ends an entry,
// elsewhere it is the document's text.
void RtfReader::destinationText(std::string_view bytes) {
    // Takes what it can from this piece and leaves the rest for the next token. With 1 to skip,
    // "?abc" leaves "abc"; with 3 to skip, "ab" is dropped whole and 1 remains.
    const auto skipped =
        std::min<std::size_t>(static_cast<std::size_t>(fallbackToSkip_), bytes.size());
    fallbackToSkip_ -= static_cast<int>(skipped);
    bytes.remove_prefix(skipped);
    switch (state().destination) {
        case Destination::Text:
        case Destination::FieldInstruction:
            plainBytes(bytes);
            break;
        case Destination::FontTable:
            // Each ';' closes one name, so "Arial;Times" stores Arial and leaves Times collecting
            // for a later ';' or the closing brace.
            for (auto end = bytes.find(';'); end != std::string_view::npos; end = bytes.find(';')) {
                plainBytes(bytes.substr(0, end));
                // The last bytes of the name may still be undecoded and must reach it before it is
                // stored.
                flushBytes();
                finishFont();
                bytes.remove_prefix(end + 1);
            }
            plainBytes(bytes);
            break;
        case Destination::ColourTable:
            // Only the ';' matters, as the components come as control words. In
            // "{\colortbl;\red255;}" the first ';' makes entry 0 without a colour and the second
            // makes entry 1, 0xFF0000.
            for (char c : bytes) {
                if (c == ';') finishColour();
            }
            break;
        case Destination::Skipped:
            break;
    }
}

// ASCII text goes out as it is; other bytes are decoded through the current code page, as is
// an ASCII byte that completes a double-byte character.
void RtfReader::plainBytes(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // If 0x83 is a lead byte in the code page, an 'A' right after it is the second half of
        // that character and not a letter.
        if (awaitingTrailByte_ || byte >= 0x80) {
            codePageByte(byte);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[end]);
            if (c >= 0x80 || isControlCharacter(c)) break;
            ++end;
        }
        if (end > i) {
            // Bytes decoded later would come out behind this ASCII text, although they stand
            // before it.
            flushBytes();
            output(bytes.substr(i, end - i));
            i = end;
        } else {
            // Stepping over it also keeps the loop moving, since the scan above stopped without
            // taking a byte.
            ++i;  // a control character
        }
    }
}

void RtfReader::codePageByte(unsigned char byte) {
    // The first byte fixes the code page for all that are decoded together with it.
    if (pendingBytes_.empty()) pendingCodePage_ = currentCodePage();
    pendingBytes_.push_back(static_cast<char>(byte));
    // A trail byte is not tested as a lead byte, because in some code pages the two ranges overlap
    // and the pairs after it would be split wrongly.
    if (awaitingTrailByte_) {
        awaitingTrailByte_ = false;
    } else {
        awaitingTrailByte_ = isLeadByte(pendingCodePage_, byte);
    }
}

void RtfReader::flushBytes() {
    // A lead byte whose partner has not come is decoded as it stands, and the next byte starts
    // afresh.
    awaitingTrailByte_ = false;
    if (pendingBytes_.empty()) return;
    decoded_.clear();
    decoder_.decode(pendingCodePage_, pendingBytes_, decoded_);
    pendingBytes_.clear();
    // Removing single bytes cannot damage the UTF-8, as every byte of a longer sequence is 0x80 or
    // above.
    std::erase_if(decoded_,
                  [](char c) { return isControlCharacter(static_cast<unsigned char>(c)); });
    output(decoded_);
}

// \uN: N is a UTF-16 unit, written signed or unsigned; a pair of surrogates makes one character.
void RtfReader::unicode(std::int32_t value) {
    // Set before the value is looked at, so that the fallback of a bad or zero value is dropped
    // too.
    fallbackToSkip_ = state().fallbackLength;
    constexpr std::int32_t kUnitsInUtf16 = 0x10000;
    // Accepts -32768 to 65535, the signed and unsigned ways of writing 16 bits.
    if (value < -kUnitsInUtf16 / 2 || value >= kUnitsInUtf16) {
        outputCharacter(kReplacementCharacter);
        return;
    }
    // For example, -3913 becomes 61623, which is 0xF0B7.
    const auto unit = static_cast<char32_t>(value < 0 ? value + kUnitsInUtf16 : value);
    if (isHighSurrogate(unit)) {
        // Of two high surrogates in a row, the first has no partner and becomes U+FFFD.
        flushLoneSurrogate();
        highSurrogate_ = unit;
    } else if (isLowSurrogate(unit) && highSurrogate_ != 0) {
        // Each half gives ten bits. 0xD83D and 0xDE00 make 0x10000 + 0xF400 + 0x200 = 0x1F600.
        const char32_t codePoint = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
        // Cleared before the output, which would otherwise take it for a lone surrogate and write
        // U+FFFD first.
        highSurrogate_ = 0;
        outputCharacter(codePoint);
    } else if (unit != 0) {
        outputCharacter(unit);  // a lone low surrogate becomes U+FFFD there
    }
}

void RtfReader::flushLoneSurrogate() {
    if (highSurrogate_ == 0) return;
    // Cleared first because outputCharacter comes back here through output; the inner call must
    // find nothing waiting, or the two would call each other without end.
    highSurrogate_ = 0;
    outputCharacter(kReplacementCharacter);
}

void RtfReader::outputCharacter(char32_t codePoint) {
    if (isControlCharacter(codePoint)) return;
    std::string utf8;
    appendUtf8(utf8, codePoint);
    output(utf8);
}

void RtfReader::output(std::string_view utf8) {
    const Destination destination = state().destination;
    // What has no use for text returns before a format is made or the count of shown bytes grows.
    if (destination == Destination::ColourTable || destination == Destination::Skipped) return;
    // The waiting surrogate stands earlier in the document, so its U+FFFD goes out before this
    // text.
    flushLoneSurrogate();
    if (destination == Destination::FontTable) {
        fonts_.appendToName(utf8);
    } else if (destination == Destination::FieldInstruction) {
        fields_.appendToInstruction(utf8);
    } else {
        builder_.appendText(utf8, currentFormat(), state().paragraph);
        // Only text for the builder counts, so a field with nothing but an instruction still
        // counts as showing nothing.
        shown_ += utf8.size();
    }
}

// The instruction of the field being read, when the group is in the text; skipped otherwise.
void RtfReader::startFieldInstruction(GroupState& group, bool inText) {
    group.destination =
        inText && fields_.any() ? Destination::FieldInstruction : Destination::Skipped;
}

// The paragraph takes the format in force where it ends, not where it began. Breaks inside tables,
// instructions and skipped groups are ignored.
void RtfReader::endParagraph() {
    if (state().destination != Destination::Text) return;
    flushLoneSurrogate();
    builder_.endParagraph(state().paragraph);
}

// A new entry in a table may change the format of text already formatted with its number.
void RtfReader::finishFont() {
    fonts_.finishEntry();
    forgetMadeFormats();
}

void RtfReader::finishColour() {
    colours_.finishEntry();
    forgetMadeFormats();
}

int RtfReader::currentCodePage() const {
    const GroupState& group = groups_.back();
    // A font's name is written in the code page of its own entry, which is not in the table yet;
    // other text uses that of its font. A 0 from either means the document's.
    const int codePage = group.destination == Destination::FontTable
                             ? fonts_.entryCodePage()
                             : fonts_.codePage(fontNumber(group.character));
    return codePage > 0 ? codePage : documentCodePage_;
}

const SharedCharacterFormat& RtfReader::currentFormat() {
    const CharacterState& character = state().character;
    if (formatSource_ == character) return *format_;
    auto made = madeFormats_.find(character);
    if (made == madeFormats_.end()) {
        CharacterFormat format;
        format.fontFamily = fonts_.family(fontNumber(character));
        format.pointSize = character.halfPoints / 2.0;
        format.bold = character.bold;
        format.italic = character.italic;
        format.underline = character.underline;
        format.strike = character.strike;
        format.position = character.position;
        format.colour = colours_.colour(character.colourIndex);
        // A document of ever new formats gains nothing from remembering them all.
        if (madeFormats_.size() == kMostMadeFormats) madeFormats_.clear();
        made = madeFormats_.emplace(character, formats_.intern(format)).first;
    }
    formatSource_ = character;
    format_ = &made->second;  // stays where it is until the table is cleared
    return *format_;
}

}  // namespace

// Running out of memory, in the reader or in the sink, reaches the caller as RtfReadError.
// Paragraphs handed over before that stay with the sink.
void readRtf(std::string_view rtf, const ParagraphSink& sink) {
    try {
        RtfReader(rtf, sink).read();
    } catch (const std::bad_alloc&) {
        throw RtfReadError(kOutOfMemory);
    } catch (const std::length_error&) {
        throw RtfReadError(kOutOfMemory);  // a string or table beyond what the library can hold
    }
}

Document readRtf(std::string_view rtf) {
    Document document;
    readRtf(rtf, [&document](Paragraph& paragraph) {
        // The sink may empty the paragraph, because the builder clears its runs and sets its
        // format anew before handing over the next one.
        document.paragraphs.push_back(std::move(paragraph));
    });
    return document;
}

}  // namespace kestrelle::text
