// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/secret_text.h"

namespace kestrelle::text {

// A glibc iconv converter between a named encoding and UTF-8, closed when it goes.
class IconvConverter {
public:
    // None when iconv does not know the encoding.
    static std::optional<IconvConverter> toUtf8From(const std::string& encoding);
    static std::optional<IconvConverter> fromUtf8To(const std::string& encoding);

    struct Converted {
        std::string bytes;  // all of them, or those before the failure
        // Where in the input the first sequence that does not convert starts, if one does not.
        std::optional<std::size_t> failedAt;
    };
    // Converts the whole input, stopping at the first sequence the encoding has no place for.
    Converted convertAll(std::string_view bytes);
    // Converts one piece of a longer input, appending to `out`, with the shift state the piece
    // before left; `last` writes what a stateful encoding still holds at the end. A piece must
    // not end inside a sequence. Gives where in the piece a sequence does not convert, if one
    // does not.
    // `out` wipes itself: the pieces are of a document's text.
    std::optional<std::size_t> convertPiece(std::string_view bytes, bool last,
                                            services::SecretText& out);

    // The bytes in valid UTF-8, or none when they hold a sequence that is not of the encoding
    // (or end inside one). A value the encoding holds beyond Unicode becomes U+FFFD. In a
    // std::string, or in a services::SecretText for a decrypted file's text.
    template <typename Text = std::string>
    std::optional<Text> convert(std::string_view bytes);

private:
    struct Close {
        void operator()(void* handle) const;
    };

    explicit IconvConverter(void* handle) : handle_(handle) {}

    std::unique_ptr<void, Close> handle_;
};

template <>
std::optional<std::string> IconvConverter::convert(std::string_view bytes);
template <>
std::optional<services::SecretText> IconvConverter::convert(std::string_view bytes);

}  // namespace kestrelle::text
