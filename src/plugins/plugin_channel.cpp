// SPDX-License-Identifier: MIT
#include "plugins/plugin_channel.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <system_error>

#include "age/base64.h"
#include "plugins/shown_text.h"

namespace kestrelle::plugins {
namespace {

// Speaks the plugin protocol with a child process over its standard streams. Sending encodes a
// command in full and writes it piece by piece as the plugin takes it; receiving gathers output in
// one buffer of fixed size, from which whole commands are cut off the front. Both wait through the
// user object, with a time limit, and keep draining standard error meanwhile. Whatever breaks the
// protocol or the limits ends in refuse, which kills the process and throws with the plugin's last
// error text.
constexpr std::string_view kStanzaStart = "-> ";
constexpr std::size_t kBodyLineLength = 64;
constexpr std::size_t kBodyLineBytes = kBodyLineLength / 4 * 3;
// Rounds up to whole lines of 48 bytes, each 64 characters and a line end, plus one for a closing
// empty line. A body of 48 bytes gives 1 * 65 + 1 = 66.
constexpr std::size_t kLongestEncodedBody =
    (kLongestBody + kBodyLineBytes - 1) / kBodyLineBytes * (kBodyLineLength + 1) + 1;
// A whole command fits: its line and its longest body.
constexpr std::size_t kReceiveRoom = kLongestLine + 1 + kLongestEncodedBody;

// Bytes above ASCII fail whether char is signed or not: as negative values they miss the first
// test, as large ones the second.
bool isWordCharacter(char c) {
    return c > ' ' && c < 0x7f;
}

// Two spaces in a row give an empty word, as "a  b" gives "a", "" and "b"; takeCommand relies on
// this to refuse such a line.
std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    while (true) {
        const auto space = line.find(' ');
        words.emplace_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return words;
}

// The body in Base64 without padding, in locked memory, with a NUL after it.
age::SecureBytes base64Of(std::span<const unsigned char> body) {
    const std::size_t length =
        sodium_base64_encoded_len(body.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    age::SecureBytes text(length);
    sodium_bin2base64(reinterpret_cast<char*>(text.data()), length, body.data(), body.size(),
                      sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    return text;
}

// The Base64 lines of a body, as the header writes them, in locked memory.
age::SecureBytes encodedBody(std::span<const unsigned char> body) {
    const age::SecureBytes text = base64Of(body);
    const std::size_t characters = text.size() - 1;
    // A line end after each 64 characters, and after the last, shorter line.
    age::SecureBytes lines(characters + characters / kBodyLineLength + 1);
    std::size_t at = 0;
    for (std::size_t i = 0; i < characters; ++i) {
        lines.data()[at++] = text.data()[i];
        if ((i + 1) % kBodyLineLength == 0) lines.data()[at++] = '\n';
    }
    // Written even after a full line, because a body ends with a line shorter than 64. An empty
    // body becomes one line end; 64 characters become 66 bytes, the last an empty line.
    lines.data()[at] = '\n';
    return lines;
}

// The canonical Base64 body decoded into locked memory; empty when it is not canonical.
std::optional<age::SecureBytes> decodedBody(std::span<const unsigned char> text) {
    // Room for the whole groups of four and for a partial one: 43 characters get 33 bytes and need
    // 32.
    age::SecureBytes bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    const char* begin = reinterpret_cast<const char*>(text.data());
    // With an end pointer given, sodium stops at a foreign character without failing, so the end
    // must be compared too.
    if (sodium_base642bin(bytes.data(), bytes.size(), begin, text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        end != begin + text.size())
        return std::nullopt;
    age::SecureBytes body = age::SecureBytes::copyOf(bytes.span().first(length));
    const age::SecureBytes again = base64Of(body.span());
    // Canonical: encoding gives the same characters back (unused bits zero).
    if (again.size() != text.size() + 1 || std::memcmp(again.data(), text.data(), text.size()) != 0)
        return std::nullopt;
    return body;
}

// Cuts to tenths without rounding: 1570 ms gives "1.5 s", 2000 ms gives "2 s".
std::string seconds(std::chrono::milliseconds time) {
    const auto tenths = time.count() / 100;
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

PluginChannel::PluginChannel(const std::string& program, const std::string& path,
                             const std::string& stateMachine, PluginUser& user, PluginLimits limits)
    : program_(program), user_(user), limits_(limits), received_(kReceiveRoom) {
    try {
        process_ = std::make_unique<PluginProcess>(path, "--age-plugin=" + stateMachine);
    } catch (const std::system_error& error) {
        refuse(std::string("it could not be started: ") + error.code().message());
    }
}

PluginChannel::~PluginChannel() = default;

// Never returns; callers go on as if the refused case cannot occur. There is no process yet when
// the constructor fails to start one. Errors are read again after the kill to catch what was
// written in between.
void PluginChannel::refuse(const std::string& why) {
    if (process_) {
        readErrors();
        process_->kill();
        readErrors();
    }
    std::string message = program_ + ": " + why;
    std::string_view said = errorText_;
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.remove_suffix(1);
    if (!said.empty()) message += "\n" + program_ + " said: " + shownText(said, Lines::Kept);
    throw PluginFailure(message);
}

// Takes what is there now. No count means nothing more at present, zero means the stream has
// ended. A failed read is passed over, since this text only adds to messages.
void PluginChannel::readErrors() {
    if (errorsEnded_) return;
    std::array<unsigned char, 4096> room{};
    for (;;) {
        std::optional<std::size_t> got;
        try {
            got = readSome(process_->errors(), room);
        } catch (const std::system_error&) {
            return;
        }
        if (!got) return;
        if (*got == 0) {
            errorsEnded_ = true;
            return;
        }
        errorText_.append(reinterpret_cast<const char*>(room.data()), *got);
        // Keeps the latest text. Growing to twice the kept size before cutting avoids moving the
        // text at each read.
        if (errorText_.size() > 2 * kKeptErrorText)
            errorText_.erase(0, errorText_.size() - kKeptErrorText);
    }
}

bool PluginChannel::readAvailable() {
    readErrors();
    // Stops at a full buffer as well, which is not the end of the output: takeCommand must first
    // make room or refuse.
    while (!outputEnded_ && held_ < received_.size()) {
        std::optional<std::size_t> got;
        try {
            got = readSome(process_->output(), received_.span().subspan(held_));
        } catch (const std::system_error& error) {
            refuse("its output could not be read: " + error.code().message());
        }
        if (!got) break;
        if (*got == 0) outputEnded_ = true;
        held_ += *got;
    }
    return !outputEnded_;
}

// Returns nothing while the command is incomplete and leaves the buffer as it was, so the next
// call parses again from the start.
std::optional<Command> PluginChannel::takeCommand() {
    const std::string_view held(reinterpret_cast<const char*>(received_.data()), held_);
    const auto lineEnd = held.find('\n');
    if (lineEnd == std::string_view::npos) {
        if (held_ > kLongestLine)
            refuse("it wrote a line longer than " + std::to_string(kLongestLine) +
                   " bytes, which the protocol never needs");
        return std::nullopt;
    }
    const std::string_view line = held.substr(0, lineEnd);
    if (lineEnd > kLongestLine)
        refuse("it wrote a line longer than " + std::to_string(kLongestLine) + " bytes");
    if (!line.starts_with(kStanzaStart) || line.size() == kStanzaStart.size())
        refuse("it wrote a line that is no command of the plugin protocol (\"-> \" and words)");
    // The words are copies, because the view they come from points into the buffer that is shifted
    // below.
    std::vector<std::string> words = wordsOf(line.substr(kStanzaStart.size()));
    for (const std::string& word : words) {
        if (word.empty() || !std::all_of(word.begin(), word.end(), isWordCharacter))
            refuse("it wrote a command whose words are not printable ASCII separated by spaces");
    }
    // The body: lines of 64 Base64 characters, ended by a shorter one.
    std::size_t at = lineEnd + 1;
    // Sized by what has arrived, up to the longest encoded body; the check in the loop keeps the
    // copy within it.
    age::SecureBytes text(std::min(held_ - std::min(at, held_), kLongestEncodedBody));
    std::size_t characters = 0;
    for (;;) {
        const auto end = held.find('\n', at);
        if (end == std::string_view::npos) {
            // With the buffer full no further read can bring the missing line end, so waiting
            // would be useless.
            if (held_ == received_.size())
                refuse("it wrote a body longer than " + std::to_string(kLongestBody) + " bytes");
            return std::nullopt;
        }
        const std::string_view bodyLine = held.substr(at, end - at);
        if (bodyLine.size() > kBodyLineLength ||
            !std::all_of(bodyLine.begin(), bodyLine.end(), age::isBase64Character))
            refuse("it wrote a body line that is not Base64 of at most 64 characters");
        if (characters + bodyLine.size() > text.size())
            refuse("it wrote a body longer than " + std::to_string(kLongestBody) + " bytes");
        std::memcpy(text.data() + characters, bodyLine.data(), bodyLine.size());
        characters += bodyLine.size();
        at = end + 1;
        if (bodyLine.size() < kBodyLineLength) break;
    }
    std::optional<age::SecureBytes> body = decodedBody(text.span().first(characters));
    if (!body) refuse("it wrote a body that is not canonical Base64");
    // What is taken goes; the rest moves to the front, and the room it leaves is wiped.
    std::memmove(received_.data(), received_.data() + at, held_ - at);
    // With 100 bytes held and 30 taken, 70 move to the front and bytes 70 to 99 are wiped.
    sodium_memzero(received_.data() + held_ - at, at);
    held_ -= at;
    // Counts over the channel's whole life, which bounds a plugin that would go on sending without
    // end.
    if (++commands_ > kMostCommands)
        refuse("it sent more than " + std::to_string(kMostCommands) + " commands");
    return Command{std::move(words), std::move(*body)};
}

// Returns once the plugin's input has taken the whole command. Words must hold no space or line
// end, since they are joined by spaces into one line.
void PluginChannel::send(std::string_view name, const std::vector<std::string>& words,
                         std::span<const unsigned char> body) {
    std::string line(kStanzaStart);
    line += name;
    for (const std::string& word : words) line += " " + word;
    line += '\n';
    const age::SecureBytes lines = encodedBody(body);
    age::SecureBytes whole(line.size() + lines.size());
    std::memcpy(whole.data(), line.data(), line.size());
    std::memcpy(whole.data() + line.size(), lines.data(), lines.size());
    age::wipe(line);  // an identity's text may stand in it

    std::size_t written = 0;
    // A write may take just a part; written remembers where the next one goes on.
    const auto writeMore = [&] {
        try {
            written += process_->writeSome(whole.span().subspan(written));
        } catch (const std::system_error&) {
            readAvailable();
            refuse("it stopped reading before it was told all it needs");
        }
        return written == whole.size();
    };
    while (!writeMore()) {
        const bool errorsOpen = !errorsEnded_;
        // Standard error is read during the wait because a plugin blocked on a full error pipe
        // would stop reading its input.
        const WaitEnd end = user_.wait(watching({process_->input(), true}, {}), [&] {
            readErrors();
            // Its standard error ended: the wait goes on without it.
            return writeMore() || errorsOpen != !errorsEnded_;
        });
        if (end == WaitEnd::TimeUp)
            refuse("it took nothing from the program for " + seconds(limits_.waitLimit));
        if (end == WaitEnd::Cancelled) refuse("the wait for it was given up");
    }
}

// Built anew for each wait, since an ended stream stays ready and would wake the wait at once. The
// flag is true for the stream written to, false for those read.
Awaited PluginChannel::watching(WatchedDescriptor descriptor, const std::string& standing) const {
    Awaited awaited{program_, standing, {descriptor}, limits_.waitLimit};
    if (!errorsEnded_) awaited.descriptors.push_back({process_->errors(), false});
    return awaited;
}

Command PluginChannel::receive(const std::string& standing) {
    // One read may bring several commands, so the buffer is tried before waiting: the plugin may
    // send nothing more until it is answered.
    readAvailable();
    std::optional<Command> next = takeCommand();
    while (!next && !outputEnded_) {
        const bool errorsOpen = !errorsEnded_;
        const WaitEnd end = user_.wait(watching({process_->output(), false}, standing), [&] {
            readAvailable();
            next = takeCommand();
            // Also ends the wait when standard error closes, so that the loop starts another
            // without it.
            return next.has_value() || outputEnded_ || errorsOpen != !errorsEnded_;
        });
        if (end == WaitEnd::TimeUp)
            refuse("it did not answer within " + seconds(limits_.waitLimit));
        if (end == WaitEnd::Cancelled) refuse("the wait for it was given up");
    }
    // A whole command that arrived before the output ended is still returned; this is reached
    // without one.
    if (!next) refuse("it ended before it finished its answer");
    return std::move(*next);
}

// Bytes left after the last command are wiped unread, then the process is ended within its own
// limit.
void PluginChannel::finish() {
    sodium_memzero(received_.data(), held_);
    process_->end(limits_.endLimit);
}

}  // namespace kestrelle::plugins
