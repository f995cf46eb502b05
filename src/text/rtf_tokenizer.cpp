// SPDX-License-Identifier: MIT
#include "text/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

namespace kestrelle::text {

namespace {

// Turns RTF bytes into tokens one call at a time, with the position in the input as the only state
// kept between calls. The first byte decides the path: braces become tokens at once, a backslash
// leads to a control word, a hex byte or a symbol, and other bytes but line ends are gathered as
// text. Words and text are views into the input, so its bytes must outlive the tokens. Malformed
// input raises no error; at the end of the input, each further call gives End again.
constexpr std::int64_t kLargestParameter = std::numeric_limits<std::int32_t>::max();

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

Token tokenOf(TokenKind kind) {
    Token token;
    token.kind = kind;
    return token;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Token RtfTokenizer::next() {
    while (position_ < input_.size()) {
        const char c = input_[position_];
        if (isLineEnd(c)) {
            ++position_;  // line ends in RTF are only there for the reader of the source
        } else if (c == '{') {
            ++position_;
            return tokenOf(TokenKind::GroupStart);
        } else if (c == '}') {
            ++position_;
            return tokenOf(TokenKind::GroupEnd);
        } else if (c == '\\') {
            ++position_;
            if (position_ >= input_.size()) break;
            const char after = input_[position_];
            if (isLetter(after)) return controlWord();
            // Taken before the branch, so that hexByte() starts at the first digit.
            ++position_;
            if (after == '\'') {
                if (auto token = hexByte()) return *token;
                continue;  // a broken escape is dropped, what follows is read
            }
            Token symbol = tokenOf(TokenKind::ControlSymbol);
            // Of a CR LF after the backslash only the CR is taken here; the next call skips the
            // LF, so the pair gives one symbol.
            symbol.symbol = isLineEnd(after) ? '\n' : after;
            return symbol;
        } else {
            return text();
        }
    }
    return tokenOf(TokenKind::End);
}

Token RtfTokenizer::controlWord() {
    const std::size_t start = position_;
    while (position_ < input_.size() && isLetter(input_[position_])) ++position_;
    Token token = tokenOf(TokenKind::ControlWord);
    token.word = input_.substr(start, position_ - start);

    bool negative = false;
    // A minus counts only before a digit; otherwise it stays in the input and is read as text.
    if (position_ + 1 < input_.size() && input_[position_] == '-' &&
        isDigit(input_[position_ + 1])) {
        negative = true;
        ++position_;
    }
    std::int64_t value = 0;
    while (position_ < input_.size() && isDigit(input_[position_])) {
        token.hasParameter = true;
        // Clamped at each digit, so the 64-bit product cannot overflow: 9999999999 becomes
        // 2147483647, and its negative still fits 32 bits.
        value = std::min(value * 10 + (input_[position_] - '0'), kLargestParameter);
        ++position_;
    }
    token.parameter = static_cast<std::int32_t>(negative ? -value : value);
    // Only one space is the delimiter; a second one is text.
    if (position_ < input_.size() && input_[position_] == ' ') ++position_;

    if (token.word == "bin") {
        // Raw bytes follow; they may hold braces and backslashes, so they are stepped over whole.
        const std::size_t length =
            token.parameter > 0 ? static_cast<std::size_t>(token.parameter) : 0;
        position_ += std::min(length, input_.size() - position_);
        token.kind = TokenKind::Binary;
    }
    return token;
}

// A valid digit before a broken one stays consumed: \'4g drops the 4 and g is read as text, while
// \'e9 gives 14 * 16 + 9 = 233.
std::optional<Token> RtfTokenizer::hexByte() {
    int value = 0;
    for (int digit = 0; digit < 2; ++digit) {
        const int nibble = position_ < input_.size() ? hexValue(input_[position_]) : -1;
        if (nibble < 0) return std::nullopt;
        value = value * 16 + nibble;
        ++position_;
    }
    Token token = tokenOf(TokenKind::HexByte);
    token.byte = static_cast<unsigned char>(value);
    return token;
}

// next() calls this on a byte that does not stop the loop, so the token is never empty.
Token RtfTokenizer::text() {
    const std::size_t start = position_;
    while (position_ < input_.size()) {
        const char c = input_[position_];
        if (c == '\\' || c == '{' || c == '}' || isLineEnd(c)) break;
        ++position_;
    }
    Token token = tokenOf(TokenKind::Text);
    token.word = input_.substr(start, position_ - start);
    return token;
}

}  // namespace kestrelle::text
