// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrelle::text {

enum class TokenKind {
    GroupStart,     // {
    GroupEnd,       // }
    ControlWord,    // \word or \word-123, the delimiting space taken
    ControlSymbol,  // \ and one other character; a backslash before a line end gives '\n'
    HexByte,        // \'hh
    Text,           // plain bytes, never a line end
    Binary,         // \binN and the N bytes after it, already stepped over
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view word;  // ControlWord: its letters; Text: its bytes
    bool hasParameter = false;
    std::int32_t parameter = 0;
    char symbol = 0;         // ControlSymbol
    unsigned char byte = 0;  // HexByte
};

// Splits RTF into tokens in one pass: every byte is looked at a bounded number of times, and
// parameters saturate instead of overflowing however many digits they have.
class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view input) : input_(input) {}

    Token next();

private:
    Token controlWord();
    std::optional<Token> hexByte();  // none when the two hex digits are missing
    Token text();

    std::string_view input_;
    std::size_t position_ = 0;
};

}  // namespace kestrelle::text
