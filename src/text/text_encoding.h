// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/secret_text.h"
#include "text/text_form.h"
#include "text/text_pieces.h"

namespace kestrelle::text {

// The first character of a text that its file's encoding has no place for.
struct Unencodable {
    std::string character;  // in UTF-8
    char32_t codePoint;
    std::size_t line;  // counted from 1
};

struct EncodedText {
    services::SecretText bytes;              // the whole file, unless a character did not fit
    std::optional<Unencodable> unencodable;  // what did not fit; no bytes then
};

// Writes a text as a file of the given form: its encoding (with the byte order mark when the
// form has one), its line ends, and, for UTF-8 that kept bad bytes, those bytes as they were.
// `text` is UTF-8 with "\n" line ends, as the document control gives it.
EncodedText encodeText(std::string_view text, const TextForm& form);

// Hands `put` the same file a piece at a time, in order, each made from one piece of the text
// (and the few bytes the piece before left inside a character or after a kept CR), so that the
// whole file is never held, nor, from pieces, the whole text; with each, how far through the
// text it is (TextPieces::done). It stops at the first character the form's encoding has no
// place for and names it; what `put` had is then no file.
using EncodedPieces = std::function<void(std::string_view bytes, std::uint64_t textDone)>;
std::optional<Unencodable> encodeTextInPieces(TextPieces& text, const TextForm& form,
                                              const EncodedPieces& put);
// The same for a text held whole, in pieces of its own memory (textDone counts its bytes).
std::optional<Unencodable> encodeTextInPieces(std::string_view text, const TextForm& form,
                                              const EncodedPieces& put);

// True when the form's file can hold every character: UTF-8 with nothing kept from its bytes.
bool writesTextAsItIs(const TextForm& form);
// The same file for a form that writesTextAsItIs, made in the text's own memory, so that a
// large document is not held twice while it is saved.
services::SecretText encodeInPlace(services::SecretText text, const TextForm& form);

}  // namespace kestrelle::text
