// SPDX-License-Identifier: MIT
#include "age/armor.h"

#include <algorithm>

#include "age/age_error.h"
#include "age/base64.h"

namespace kestrelle::age {
namespace {

// Turns an ASCII armor back into the bytes it stands for, a line at a time, without holding the
// whole text. The constructor skips leading white space and takes the begin line; read() then
// hands out decoded_ from start_ to end_ and has decodeNextLine() refill it when the two meet. The
// last data line sets lastLineRead_ and goes through expectEnd() before its bytes are handed out,
// so a bad ending throws ahead of them.
constexpr std::size_t kLineLength = 64;
// Room for a CR before the LF and for a line that is too long, so that it is seen as such.
constexpr std::size_t kLongestLineRead = kLineLength + 2;

[[noreturn]] void refuse(const std::string& why) {
    throw AgeError(Outcome::Damaged, "has a damaged ASCII armor (" + why + ")");
}

std::string withoutCarriageReturn(std::string line) {
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

}  // namespace

bool isArmorSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view withoutArmorSpaceBefore(std::string_view bytes) {
    const auto first = std::find_if_not(bytes.begin(), bytes.end(), [](char c) {
        return isArmorSpace(static_cast<unsigned char>(c));
    });
    return bytes.substr(static_cast<std::size_t>(first - bytes.begin()));
}

ArmorSource::ArmorSource(ByteReader& armored) : armored_(armored) {
    for (auto next = armored_.peek(1); !next.empty() && isArmorSpace(next[0]);
         next = armored_.peek(1)) {
        unsigned char space = 0;
        armored_.read({&space, 1});
    }
    const ByteReader::Line begin = armored_.readLine(kLongestLineRead);
    if (!begin.ended || withoutCarriageReturn(begin.text) != kArmorBegin)
        throw AgeError(Outcome::Damaged, "is not an age file");
}

std::size_t ArmorSource::read(std::span<unsigned char> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        if (start_ == end_ && !decodeNextLine()) break;
        const std::size_t count = std::min(buffer.size() - filled, end_ - start_);
        std::copy_n(decoded_.begin() + start_, count, buffer.begin() + filled);
        start_ += count;
        filled += count;
    }
    return filled;
}

bool ArmorSource::decodeNextLine() {
    if (lastLineRead_) return false;
    const ByteReader::Line line = armored_.readLine(kLongestLineRead);
    const std::string text = withoutCarriageReturn(line.text);
    if (!line.ended)
        refuse(line.text.size() > kLongestLineRead ? "a line is too long"
                                                   : "it ends without its last line");
    // The end line turns up here just when it follows the begin line directly: after a full line,
    // the peek below finds its "-" and expectEnd() takes it.
    if (text == kArmorEnd) refuse("it holds no Base64 line before its last line");
    if (text.empty() || text.size() > kLineLength) refuse("a line is not 64 characters long");
    const auto bytes = decodeBase64(text, Padding::Required);
    if (!bytes) refuse("a line is not canonical Base64");
    // At most 64 characters got this far, and 4 of them stand for at most 3 bytes, so what is
    // copied fits the 48 bytes of decoded_.
    std::copy(bytes->begin(), bytes->end(), decoded_.begin());
    start_ = 0;
    end_ = bytes->size();
    // A shorter line, or one with padding, is the last; a full one may be the last as well.
    if (text.size() < kLineLength || text.ends_with('=')) {
        // 50 bytes are armored as a line of 64 characters (48 bytes) and one of 4 that ends in "="
        // (2 bytes), which stops here.
        lastLineRead_ = true;
        expectEnd();
    } else if (const auto next = armored_.peek(1); !next.empty() && next[0] == '-') {
        // "-" is not in the Base64 alphabet, so it cannot open another data line. 96 bytes make
        // two full lines without padding, and this peek is what shows that the second is the last.
        lastLineRead_ = true;
        expectEnd();
    }
    return true;
}

void ArmorSource::expectEnd() {
    const ByteReader::Line end = armored_.readLine(kLongestLineRead);
    if (withoutCarriageReturn(end.text) != kArmorEnd)
        refuse("its last line is not " + std::string(kArmorEnd));
    // The end line's own line end is optional; after it, white space alone.
    unsigned char byte = 0;
    while (armored_.read({&byte, 1}) == 1)
        if (!isArmorSpace(byte)) refuse("something follows its last line");
}

}  // namespace kestrelle::age
