// SPDX-License-Identifier: MIT
#include "text/text_encoding.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "text/iconv_converter.h"
#include "text/internal/windows_1252.h"
#include "text/utf8.h"

namespace kestrelle::text {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

std::string_view lineEndBytes(LineEnd end) {
    switch (end) {
        case LineEnd::CrLf:
            return "\r\n";
        case LineEnd::Lf:
            return "\n";
        case LineEnd::Cr:
            return "\r";
        case LineEnd::Mixed:
            return "\n";  // the CRs are in the text
    }
    return "\r\n";
}

// What a piece may leave unsettled at its end: a character begun (at most four bytes, when they
// are no UTF-8) and a kept CR before it.
constexpr std::size_t kLongestSequence = 4;
constexpr std::size_t kKeptCarriageReturnBytes = 3;
// The bytes of the next piece that go into a joint with what the piece before left: more than
// a joint can leave unsettled, so that it always ends inside the next piece.
constexpr std::size_t kJointBytes = 16;
static_assert(kJointBytes > kLongestSequence + kKeptCarriageReturnBytes);

bool isContinuation(char byte) {
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuation = 0x80;
    return (static_cast<unsigned char>(byte) & kContinuationMask) == kContinuation;
}

// Where a piece of the text may be encoded up to while more of the text follows: not inside a
// character, nor between a kept CR and the LF that may come next (the other forms drop the CR
// of a Mixed text's CR LF).
std::size_t settledEnd(std::string_view text) {
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= std::min(kLongestSequence, end); ++back) {
        if (isContinuation(text[end - back])) continue;
        if (sequenceLength(text.substr(end - back)) == 0) end -= back;
        break;
    }
    std::string keptCarriageReturn;
    appendUtf8(keptCarriageReturn, kKeptCarriageReturn);
    if (text.substr(0, end).ends_with(keptCarriageReturn)) end -= keptCarriageReturn.size();
    return end;
}

// The piece's lines ended as the form ends them; the kept CR of each CR LF of a Mixed text is
// gone from the other forms, whose lines are written with one kind of end.
void appendWithLineEnds(std::string_view piece, LineEnd end, services::SecretText& out) {
    std::string keptCarriageReturn;
    appendUtf8(keptCarriageReturn, kKeptCarriageReturn);
    const std::string_view ending = lineEndBytes(end);
    for (std::size_t from = 0;;) {
        const std::size_t newline = piece.find('\n', from);
        std::string_view line = piece.substr(from, newline - from);
        if (newline == std::string_view::npos) {
            out.append(line);
            return;
        }
        if (line.ends_with(keptCarriageReturn)) line.remove_suffix(keptCarriageReturn.size());
        out.append(line);
        out.append(ending);
        from = newline + 1;
    }
}

// The character at `at` of text whose line ends are `end`, and its line, counted on from
// `linesBefore`.
Unencodable unencodableAt(std::string_view text, std::size_t at, LineEnd end,
                          std::size_t linesBefore) {
    const char lineEnd = lineEndBytes(end).back();
    if (at >= text.size()) return {{}, 0, linesBefore + 1};
    const auto before = text.substr(0, at);
    const std::size_t length = std::max<std::size_t>(1, sequenceLength(text.substr(at)));
    return {std::string(text.substr(at, length)), codePointOf(text.substr(at, length)),
            linesBefore + 1 +
                static_cast<std::size_t>(std::count(before.begin(), before.end(), lineEnd))};
}

// Each kept-byte character back as the byte it stood for; everything else as it is. `only`,
// when given, is the one kept byte that goes back.
void appendWithKeptBytes(std::string_view utf8, services::SecretText& bytes,
                         std::optional<char32_t> only = std::nullopt) {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = std::max<std::size_t>(1, sequenceLength(utf8.substr(at)));
        const char32_t codePoint = codePointOf(utf8.substr(at, length));
        if (isKeptByte(codePoint) && (!only || codePoint == *only)) {
            bytes.push_back(static_cast<char>(keptByteValue(codePoint)));
        } else {
            bytes.append(utf8.substr(at, length));
        }
        at += length;
    }
}

// The decoder's own Windows-1252, inverted, so that the five bytes glibc leaves undefined go
// back as they came.
std::optional<unsigned char> windows1252Byte(char32_t codePoint) {
    if (codePoint < kFirstWindows1252Special || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    const auto found =
        std::find(kWindows1252Specials.begin(), kWindows1252Specials.end(), codePoint);
    if (found == kWindows1252Specials.end()) return std::nullopt;
    return static_cast<unsigned char>(kFirstWindows1252Special +
                                      (found - kWindows1252Specials.begin()));
}

// Where the first character without a byte is, if one is.
std::optional<std::size_t> appendWindows1252(std::string_view text, services::SecretText& bytes) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, sequenceLength(text.substr(at)));
        const std::optional<unsigned char> byte =
            windows1252Byte(codePointOf(text.substr(at, length)));
        if (!byte) return at;
        bytes.push_back(static_cast<char>(*byte));
        at += length;
    }
    return std::nullopt;
}

// UTF-16 straight from UTF-8, each character in one step: glibc's iconv goes through its own
// UCS-4 in two, which was most of a large UTF-16 Save's processor time beside the writing. Gives
// where a sequence that is no UTF-8 starts, as iconv would, if one does.
std::optional<std::size_t> appendUtf16(std::string_view utf8, bool bigEndian,
                                       services::SecretText& out) {
    constexpr char32_t kFirstBeyondPlane0 = 0x10000;
    constexpr char16_t kHighSurrogate = 0xD800;
    constexpr char16_t kLowSurrogate = 0xDC00;
    constexpr unsigned kSurrogateBits = 10;
    constexpr char32_t kSurrogateMask = 0x3FF;
    constexpr unsigned kByteBits = 8;
    constexpr unsigned char kFirstNonAscii = 0x80;
    const std::size_t start = out.size();
    out.resize(start + 2 * utf8.size());  // never more than two bytes for each byte of UTF-8
    char* to = out.data() + start;
    const auto put = [&to, bigEndian](char32_t unit) {
        const auto high = static_cast<char>(unit >> kByteBits);
        const auto low = static_cast<char>(unit);
        *to++ = bigEndian ? high : low;
        *to++ = bigEndian ? low : high;
    };
    std::optional<std::size_t> failed;
    for (std::size_t at = 0; at < utf8.size();) {
        if (static_cast<unsigned char>(utf8[at]) < kFirstNonAscii) {
            put(static_cast<unsigned char>(utf8[at++]));
            continue;
        }
        const std::size_t length = sequenceLength(utf8.substr(at));
        if (length == 0) {
            failed = at;
            break;
        }
        const char32_t codePoint = codePointOf(utf8.substr(at, length));
        if (codePoint < kFirstBeyondPlane0) {
            put(codePoint);
        } else {
            const char32_t beyond = codePoint - kFirstBeyondPlane0;
            put(kHighSurrogate + (beyond >> kSurrogateBits));
            put(kLowSurrogate + (beyond & kSurrogateMask));
        }
        at += length;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return failed;
}

std::string_view byteOrderMark(const TextForm& form) {
    if (!form.byteOrderMark) return {};
    if (form.encoding == kUtf8) return kUtf8ByteOrderMark;
    return form.encoding == kUtf16BigEndian ? kUtf16BigEndianMark : kUtf16LittleEndianMark;
}

// Turns the text into its file one piece at a time, each through buffers kept from piece to
// piece. The few bytes a piece leaves unsettled at its end go on with the next one.
class PieceEncoder {
public:
    PieceEncoder(const TextForm& form, const EncodedPieces& put) : form_(form), put_(put) {}

    std::optional<Unencodable> encode(TextPieces& text) {
        const bool legacy = form_.encoding != kUtf8 && form_.encoding != kWindows1252 &&
                            form_.encoding != kUtf16LittleEndian &&
                            form_.encoding != kUtf16BigEndian;
        if (legacy) {
            converter_ = IconvConverter::fromUtf8To(form_.encoding);
            // The encoding came from iconv itself when the file was read, so it knows it;
            // should it not, the first character stands for the whole text.
            if (!converter_) return unencodableAt(text.next().value_or(""), 0, form_.lineEnd, 0);
        }
        if (const std::string_view mark = byteOrderMark(form_); !mark.empty()) put_(mark, 0);
        // An empty text too goes through once: a stateful encoding may still write its end.
        for (;;) {
            const std::optional<std::string_view> piece = text.next();
            done_ = text.done();
            if (std::optional<Unencodable> failed = take(piece.value_or(""), !piece)) return failed;
            if (!piece) return std::nullopt;
        }
    }

private:
    std::optional<Unencodable> take(std::string_view piece, bool last) {
        std::string_view rest = piece;
        if (!joint_.empty()) {
            const std::size_t joined = std::min(piece.size(), kJointBytes);
            joint_.append(piece.substr(0, joined));
            const bool wholePiece = joined == piece.size();
            const std::size_t end = wholePiece && last ? joint_.size() : settledEnd(joint_);
            if (std::optional<Unencodable> failed =
                    encodeSettled(std::string_view(joint_).substr(0, end), wholePiece && last))
                return failed;
            if (wholePiece) {
                joint_.erase(0, end);
                return std::nullopt;
            }
            // What the joint leaves unsettled is the piece's own first bytes: they go on with
            // the rest of it.
            rest = piece.substr(joined - (joint_.size() - end));
            joint_.clear();
        }
        const std::size_t end = last ? rest.size() : settledEnd(rest);
        if (std::optional<Unencodable> failed = encodeSettled(rest.substr(0, end), last))
            return failed;
        joint_.assign(rest.substr(end));
        return std::nullopt;
    }

    std::optional<Unencodable> encodeSettled(std::string_view piece, bool last) {
        if (const std::optional<std::size_t> failed = encodePiece(withLineEnds(piece), last))
            return unencodableAt(given_, *failed, form_.lineEnd, lines_);
        if (!out_.empty()) put_(out_, done_);
        lines_ += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        return std::nullopt;
    }

    std::string_view withLineEnds(std::string_view piece) {
        // A Mixed text's line ends are in it already.
        if (form_.lineEnd == LineEnd::Mixed) return piece;
        ended_.clear();
        appendWithLineEnds(piece, form_.lineEnd, ended_);
        return ended_;
    }

    // Into out_; where in given_ a character does not fit, if one does not.
    std::optional<std::size_t> encodePiece(std::string_view ended, bool last) {
        encoded_.clear();
        out_ = encoded_;
        given_ = ended;
        if (form_.encoding == kUtf8) {
            if (holdsKeptBytes(form_)) {
                appendWithKeptBytes(ended, encoded_);
                out_ = encoded_;
            } else {
                out_ = ended;  // as it is: copied only where the line ends changed it
            }
            return std::nullopt;
        }
        // The CRs of a Mixed text are characters of its encoding; its other kept bytes, if
        // any, are for UTF-8 alone.
        if (form_.lineEnd == LineEnd::Mixed) {
            kept_.clear();
            appendWithKeptBytes(ended, kept_, kKeptCarriageReturn);
            given_ = kept_;
        }
        std::optional<std::size_t> failed;
        if (form_.encoding == kWindows1252) {
            failed = appendWindows1252(given_, encoded_);
        } else if (form_.encoding == kUtf16LittleEndian || form_.encoding == kUtf16BigEndian) {
            failed = appendUtf16(given_, form_.encoding == kUtf16BigEndian, encoded_);
        } else {
            failed = converter_->convertPiece(given_, last, encoded_);
        }
        out_ = encoded_;
        return failed;
    }

    const TextForm& form_;
    const EncodedPieces& put_;
    std::optional<IconvConverter> converter_;
    // Each holds the document's text, which may be an encrypted document's.
    services::SecretText joint_;  // the end of a piece with the start of the next
    services::SecretText ended_;
    services::SecretText kept_;
    services::SecretText encoded_;
    std::string_view given_;  // the piece as the encoding was given it
    std::string_view out_;    // the piece of the file
    std::size_t lines_ = 0;   // ended in the pieces encoded so far
    std::uint64_t done_ = 0;  // of the text, as its pieces measure it
};

}  // namespace

bool writesTextAsItIs(const TextForm& form) {
    return form.encoding == kUtf8 && !holdsKeptBytes(form);
}

// The line ends and the byte order mark go in from the back, each byte moved once, within the
// room the text has or gets once.
services::SecretText encodeInPlace(services::SecretText text, const TextForm& form) {
    const std::string_view mark = form.byteOrderMark ? kUtf8ByteOrderMark : std::string_view();
    const std::string_view ending = lineEndBytes(form.lineEnd);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::size_t from = text.size();
    std::size_t to = from + mark.size() + lines * (ending.size() - 1);
    text.resize(to);
    while (from > 0) {
        const char byte = text[--from];
        if (byte == '\n') {
            to -= ending.size();
            std::copy(ending.begin(), ending.end(), text.begin() + static_cast<std::ptrdiff_t>(to));
        } else {
            text[--to] = byte;
        }
    }
    std::copy(mark.begin(), mark.end(), text.begin());
    return text;
}

std::optional<Unencodable> encodeTextInPieces(TextPieces& text, const TextForm& form,
                                              const EncodedPieces& put) {
    return PieceEncoder(form, put).encode(text);
}

std::optional<Unencodable> encodeTextInPieces(std::string_view text, const TextForm& form,
                                              const EncodedPieces& put) {
    WholeTextPieces pieces(text);
    return encodeTextInPieces(pieces, form, put);
}

EncodedText encodeText(std::string_view text, const TextForm& form) {
    services::SecretText bytes;
    bytes.reserve(text.size());  // room reserved but not yet written costs no memory
    const std::optional<Unencodable> unencodable = encodeTextInPieces(
        text, form, [&bytes](std::string_view piece, std::uint64_t) { bytes.append(piece); });
    if (unencodable) return {{}, unencodable};
    return {std::move(bytes), std::nullopt};
}

}  // namespace kestrelle::text
