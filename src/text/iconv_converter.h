// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrelle::text {

// A glibc iconv converter from a named encoding to UTF-8, closed when it goes.
class IconvConverter {
public:
    // None when iconv does not know the encoding.
    static std::optional<IconvConverter> toUtf8From(const std::string& encoding);

    // The bytes in valid UTF-8, or none when they hold a sequence that is not of the encoding
    // (or end inside one). A value the encoding holds beyond Unicode becomes U+FFFD.
    std::optional<std::string> convert(std::string_view bytes);

private:
    struct Close {
        void operator()(void* handle) const;
    };

    explicit IconvConverter(void* handle) : handle_(handle) {}

    std::unique_ptr<void, Close> handle_;
};

}  // namespace kestrelle::text
