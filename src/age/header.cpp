// SPDX-License-Identifier: MIT
#include "age/header.h"

#include <algorithm>

#include "age/age_error.h"
#include "age/base64.h"

namespace kestrelle::age {
namespace {

// Reads the text header of an age file and builds the same text for its MAC. readHeader() takes
// lines through HeaderLines, which keeps what it hands out, so that the MAC input comes from the
// text as it was read. Stanzas and the MAC are refused by exception when they stray from the
// strict form. headerMacInput() and macLineEnd() go the other way: their results, joined, are a
// complete header.
constexpr std::string_view kStanzaStart = "-> ";
constexpr std::string_view kMacMark = "---";
constexpr std::size_t kBodyLineLength = 64;

// The visible ASCII characters (VCHAR): from "!" to "~".
bool isVisible(char c) {
    return c >= '!' && c <= '~';
}

// Splits "a b c" at single spaces into its arguments, each of visible ASCII characters.
std::vector<std::string> argumentsOf(std::string_view text) {
    std::vector<std::string> arguments;
    for (;;) {
        // Without a space, find() gives npos and substr() takes the rest. A leading, doubled or
        // trailing space leaves an empty argument, which is refused, so a returned list holds at
        // least one argument.
        const auto space = text.find(' ');
        const std::string_view argument = text.substr(0, space);
        if (argument.empty() || !std::all_of(argument.begin(), argument.end(), isVisible))
            refuseHeader("a stanza's arguments are not space-separated visible characters");
        arguments.emplace_back(argument);
        if (space == std::string_view::npos) return arguments;
        text.remove_prefix(space + 1);
    }
}

class HeaderLines {
public:
    explicit HeaderLines(ByteReader& in) : in_(in) {}

    // The next line, which becomes part of the header's text.
    std::string next() {
        // A line must be shorter than the room, so it fits together with its LF and the
        // subtraction cannot wrap. Once the text is full, room is 0 and even an empty line is
        // refused.
        const std::size_t room = kLongestHeader - text_.size();  // for the line and its LF
        ByteReader::Line line = in_.readLine(room);
        if (line.text.size() >= room) refuseHeader("it is longer than 1 MiB");
        if (!line.ended) throw AgeError(Outcome::Truncated, "ends inside its header");
        text_ += line.text;
        text_ += '\n';
        return std::move(line.text);
    }
    std::string& text() { return text_; }

private:
    ByteReader& in_;
    std::string text_;
};

std::vector<unsigned char> readBody(HeaderLines& lines) {
    std::string encoded;
    for (;;) {
        const std::string line = lines.next();
        if (line.size() > kBodyLineLength ||
            !std::all_of(line.begin(), line.end(), isBase64Character))
            refuseHeader("a stanza's body is not Base64 in lines of 64 characters");
        encoded += line;
        // A line short of 64 characters ends the body, so a full one needs another after it: 50
        // bytes encode to lines of 64 and 3 characters, 48 bytes to one of 64 and an empty one.
        if (line.size() < kBodyLineLength) break;
    }
    auto body = decodeBase64(encoded);
    if (!body) refuseHeader("a stanza's body is not canonical Base64");
    return std::move(*body);
}

Mac macOf(std::string_view encoded) {
    const auto mac = decodeBase64(encoded);
    if (!mac || mac->size() != Mac{}.size())
        refuseHeader("its MAC is not 32 bytes in canonical Base64");
    Mac result{};
    std::copy(mac->begin(), mac->end(), result.begin());
    return result;
}

// The stanza's lines: "-> " and its arguments, then its body in lines of 64 characters, the
// last one shorter.
void appendStanza(std::string& text, const Stanza& stanza) {
    text += kStanzaStart;
    for (std::size_t i = 0; i < stanza.arguments.size(); ++i) {
        if (i > 0) text += ' ';
        text += stanza.arguments[i];
    }
    text += '\n';
    const std::string body = encodeBase64(stanza.body);
    // Writes what readBody() expects: an empty body, or one that fills its last line, gets an
    // empty line at the end. start is then equal to the size, for which substr() gives an empty
    // string and does not throw.
    for (std::size_t start = 0;; start += kBodyLineLength) {
        const std::string line = body.substr(start, kBodyLineLength);
        text += line;
        text += '\n';
        if (line.size() < kBodyLineLength) break;
    }
}

}  // namespace

Header readHeader(ByteReader& in) {
    // Peeked, not taken: a file of another kind is refused by its first bytes, before the search
    // for a line end could call it too long or truncated.
    const auto start = in.peek(kVersionLine.size() + 1);
    const std::string_view firstLine(reinterpret_cast<const char*>(start.data()), start.size());
    if (!firstLine.starts_with(kVersionPrefix))
        throw AgeError(Outcome::Damaged, "is not an age file");
    HeaderLines lines(in);
    if (const std::string line = lines.next(); line != kVersionLine) {
        const std::string version = line.substr(kVersionPrefix.size());
        if (version.empty() || !std::all_of(version.begin(), version.end(), isVisible))
            refuseHeader("its first line is not " + std::string(kVersionLine));
        throw AgeError(Outcome::Damaged,
                       "is in the age format " + version + ", which Kestrelle does not read");
    }
    Header header;
    for (;;) {
        std::string line = lines.next();
        if (line.starts_with(kStanzaStart)) {
            Stanza stanza{argumentsOf(std::string_view(line).substr(kStanzaStart.size())), {}};
            stanza.body = readBody(lines);
            header.stanzas.push_back(std::move(stanza));
        } else if (line.starts_with(kMacMark)) {
            if (header.stanzas.empty()) refuseHeader("it has no stanza");
            if (!line.starts_with("--- ")) refuseHeader("its MAC line is malformed");
            header.mac = macOf(std::string_view(line).substr(kMacMark.size() + 1));
            // With a 32-byte MAC the line is 47 characters, 43 of them Base64: 48 go with the LF,
            // and 3 stay for "---". The text can be moved out because no line is read after this
            // one.
            header.macInput = std::move(lines.text());
            // The MAC covers the header up to "---": drop the MAC, the space and the LF.
            header.macInput.resize(header.macInput.size() - line.size() - 1 + kMacMark.size());
            return header;
        } else {
            refuseHeader("a line is neither a stanza nor its MAC");
        }
    }
}

// Ends in "---" without a space or LF, just as macInput does after readHeader(), so the MAC is
// computed over the same form when writing and reading.
std::string headerMacInput(const std::vector<Stanza>& stanzas) {
    std::string text(kVersionLine);
    text += '\n';
    for (const Stanza& stanza : stanzas) appendStanza(text, stanza);
    text += kMacMark;
    return text;
}

// Completes the line that headerMacInput() leaves open at "---", once the MAC over that text is
// known.
std::string macLineEnd(const Mac& mac) {
    return " " + encodeBase64(mac) + "\n";
}

}  // namespace kestrelle::age
