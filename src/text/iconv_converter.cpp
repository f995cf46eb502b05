// SPDX-License-Identifier: MIT
#include "text/iconv_converter.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <utility>

#include "text/utf8.h"

namespace kestrelle::text {

namespace {

const iconv_t kOpenFailed = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kConversionFailed = static_cast<std::size_t>(-1);

constexpr std::size_t kChunk = 64 * 1024;

// Some of glibc's decoders (UTF-8, UCS-4) write values beyond U+10FFFF as they find them; each
// byte of such a sequence becomes U+FFFD, so that what is given back is always valid UTF-8.
template <typename Text>
Text validated(Text utf8) {
    return isValidUtf8(utf8) ? std::move(utf8) : toValidUtf8<Text>(utf8);
}

}  // namespace

void IconvConverter::Close::operator()(void* handle) const {
    iconv_close(static_cast<iconv_t>(handle));
}

std::optional<IconvConverter> IconvConverter::toUtf8From(const std::string& encoding) {
    const iconv_t handle = iconv_open("UTF-8", encoding.c_str());
    if (handle == kOpenFailed) return std::nullopt;
    return IconvConverter(handle);
}

std::optional<IconvConverter> IconvConverter::fromUtf8To(const std::string& encoding) {
    const iconv_t handle = iconv_open(encoding.c_str(), "UTF-8");
    if (handle == kOpenFailed) return std::nullopt;
    return IconvConverter(handle);
}

template <>
std::optional<std::string> IconvConverter::convert(std::string_view bytes) {
    Converted converted = convertAll(bytes);
    if (converted.failedAt) return std::nullopt;
    return validated(std::move(converted.bytes));
}

// Straight into wiped memory, as one last piece from the initial shift state.
template <>
std::optional<services::SecretText> IconvConverter::convert(std::string_view bytes) {
    iconv(static_cast<iconv_t>(handle_.get()), nullptr, nullptr, nullptr, nullptr);
    services::SecretText utf8;
    if (convertPiece(bytes, true, utf8)) return std::nullopt;
    return validated(std::move(utf8));
}

IconvConverter::Converted IconvConverter::convertAll(std::string_view bytes) {
    const auto handle = static_cast<iconv_t>(handle_.get());
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    std::string converted;
    // Text in a legacy encoding at most doubles in UTF-8, mostly, and UTF-16 does; room
    // reserved but not yet written costs no memory, so a whole text goes through a chunk.
    converted.reserve(2 * bytes.size());
    std::array<char, kChunk> chunk;
    char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write there
    std::size_t inLeft = bytes.size();
    // Once all the input is taken, one more round writes what a stateful encoding still holds.
    for (bool flushing = false;;) {
        char* out = chunk.data();
        std::size_t outLeft = chunk.size();
        const std::size_t result = flushing ? iconv(handle, nullptr, nullptr, &out, &outLeft)
                                            : iconv(handle, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        converted.append(chunk.data(), out);
        if (result != kConversionFailed) {
            if (flushing) return {std::move(converted), std::nullopt};
            flushing = true;
        } else if (error != E2BIG) {
            // EILSEQ, or EINVAL for a sequence cut off at the end
            return {std::move(converted), static_cast<std::size_t>(in - bytes.data())};
        }
    }
}

// Straight into `out`, each byte written once: a piece is small, so the room it may need is
// taken at once (and grown should a legacy encoding need more), unlike convertAll's text.
std::optional<std::size_t> IconvConverter::convertPiece(std::string_view bytes, bool last,
                                                        services::SecretText& out) {
    const auto handle = static_cast<iconv_t>(handle_.get());
    std::size_t used = out.size();
    out.resize(used + 2 * bytes.size() + kChunk);
    char* in = const_cast<char*>(bytes.data());  // iconv's signature; it does not write there
    std::size_t inLeft = bytes.size();
    // Once all the input is taken, one more round writes what a stateful encoding still holds.
    for (bool flushing = false;;) {
        char* written = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t result = flushing ? iconv(handle, nullptr, nullptr, &written, &outLeft)
                                            : iconv(handle, &in, &inLeft, &written, &outLeft);
        const int error = errno;
        used = static_cast<std::size_t>(written - out.data());
        if (result == kConversionFailed && error == E2BIG) {
            out.resize(out.size() + 2 * inLeft + kChunk);
            continue;
        }
        out.resize(used);
        // EILSEQ, or EINVAL for a sequence cut off at the end
        if (result == kConversionFailed) return static_cast<std::size_t>(in - bytes.data());
        if (flushing || !last) return std::nullopt;
        flushing = true;
        out.resize(used + kChunk);
    }
}

}  // namespace kestrelle::text
