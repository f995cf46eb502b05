// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "services/secret_text.h"

namespace kestrelle::text {

// A text in UTF-8 with "\n" line ends, given a piece at a time in order, so that what encodes it
// never needs it whole: a plain document's text is read out of its blocks of lines this way.
// A piece may end anywhere, even inside a character.
class TextPieces {
public:
    virtual ~TextPieces() = default;
    // The next piece, valid until the next call; none once all of the text is given.
    virtual std::optional<std::string_view> next() = 0;
    // How far through the text the pieces given so far go, of all of it, in a measure of the
    // source's own (bytes, or UTF-16 units): for progress.
    virtual std::uint64_t done() const = 0;
    virtual std::uint64_t total() const = 0;
};

// A text held whole, given in pieces of its own memory.
class WholeTextPieces final : public TextPieces {
public:
    static constexpr std::size_t kPieceBytes = 128 * 1024;

    // The text must outlive the pieces.
    explicit WholeTextPieces(std::string_view text) : text_(text) {}
    // The pieces hold the text themselves.
    explicit WholeTextPieces(services::SecretText text) : held_(std::move(text)), text_(held_) {}
    WholeTextPieces(const WholeTextPieces&) = delete;
    WholeTextPieces& operator=(const WholeTextPieces&) = delete;

    std::optional<std::string_view> next() override;
    std::uint64_t done() const override { return done_; }
    std::uint64_t total() const override { return text_.size(); }

private:
    services::SecretText held_;
    std::string_view text_;
    std::size_t done_ = 0;
    bool given_ = false;  // an empty text is one empty piece
};

}  // namespace kestrelle::text
