// SPDX-License-Identifier: MIT
// Protects and unprotects arbitrary texts with arbitrary passwords, in a folder in memory:
//   - every run ends in one of its outcomes and leaves no unfinished output behind;
//   - protect completes exactly when the password rules accept the password and the text holds
//     no byte that could not come back;
//   - a text so protected unprotects to its lines, each ending in CR LF;
//   - the input read as a protected file unprotects, or not, to lines as long as its own.
// The input is an options byte, a scheme byte, a password length byte, the password, then the
// text. The options choose the direction and the file's permissions, and may pad the text with
// filler so that a small input crosses the block boundary of the file work.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine/password_rules.h"
#include "engine/unprotectable_bytes.h"
#include "support/memory_files.h"
#include "support/require.h"

namespace {

namespace engine = kestrelle::engine;
namespace files = kestrelle::files;
using kestrelle::test_support::Bytes;
using kestrelle::test_support::MemoryFile;
using kestrelle::test_support::MemoryFiles;
using kestrelle::test_support::require;
using Perms = std::filesystem::perms;

constexpr unsigned char kPadOption = 0x80;
constexpr unsigned char kOwnerOnlyOption = 0x40;
constexpr unsigned char kUnprotectOption = 0x20;  // the text is read as a protected file
constexpr unsigned char kBoundaryOffsetBits = 0x1f;
constexpr unsigned char kPasswordLengthBits = 0x1f;  // room for passwords too long to accept
constexpr int kDigitChoices = 3;
constexpr std::string_view kFiller = "Filler line.\r\n";

const std::string kText = "in memory/letter.original.txt";
const std::string kProtected = "in memory/letter.kst";
const std::string kRestored = "in memory/letter.txt";
const std::string kForeign = "in memory/foreign.kst";
const std::string kForeignRestored = "in memory/foreign.txt";

struct FuzzInput {
    unsigned char options = 0;
    unsigned char scheme = 0;
    std::string password;
    Bytes text;
};

FuzzInput parse(std::span<const unsigned char> data) {
    FuzzInput input{data[0], data[1], {}, {}};
    data = data.subspan(2);
    const std::size_t length =
        std::min<std::size_t>(data[0] & kPasswordLengthBits, data.size() - 1);
    input.password.assign(data.begin() + 1, data.begin() + 1 + length);
    input.text.assign(data.begin() + 1 + length, data.end());
    return input;
}

// Calls `line` with each line by the engine's rules, without its terminator: a carriage return
// ends a line, a line feed right after it belongs to it, and a last line without one counts.
template <class Line>
void forEachLine(std::span<const unsigned char> bytes, Line line) {
    const unsigned char* next = bytes.data();
    const unsigned char* const end = next + bytes.size();
    while (next != end) {
        const auto* cr = static_cast<const unsigned char*>(std::memchr(next, '\r', end - next));
        if (cr == nullptr) {
            line(std::span(next, end));
            return;
        }
        line(std::span(next, cr));
        next = cr + 1;
        if (next != end && *next == '\n') ++next;
    }
}

// Where a file's body begins: after its first two lines, or at its end if it has fewer.
std::size_t bodyStart(std::span<const unsigned char> bytes) {
    std::size_t start = 0;
    for (int line = 0; line < 2 && start < bytes.size(); ++line) {
        const void* cr = std::memchr(bytes.data() + start, '\r', bytes.size() - start);
        if (cr == nullptr) return bytes.size();
        start = static_cast<const unsigned char*>(cr) - bytes.data() + 1;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return start;
}

// True when `restored` holds, in order, one line for each line of `text`, each ending in CR LF
// and each holding what `matches` asks of it beside that line of `text`.
template <class Matches>
bool linesCorrespond(std::span<const unsigned char> restored, std::span<const unsigned char> text,
                     Matches matches) {
    bool correspond = true;
    forEachLine(text, [&](std::span<const unsigned char> line) {
        correspond = correspond && restored.size() >= line.size() + 2 &&
                     matches(restored.first(line.size()), line) && restored[line.size()] == '\r' &&
                     restored[line.size() + 1] == '\n';
        if (correspond) restored = restored.subspan(line.size() + 2);
    });
    return correspond && restored.empty();
}

bool canBeProtected(std::span<const unsigned char> text) {
    return std::none_of(text.begin(), text.end(), engine::isUnprotectable);
}

// A block of filler lines, made once.
const Bytes& filler() {
    static const Bytes bytes = [] {
        Bytes block(files::kBlockSize);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = kFiller[i % kFiller.size()];
        require(canBeProtected(block), "the filler can be protected");
        return block;
    }();
    return bytes;
}

// Filler at the start of the body, so that the bytes after it begin the chosen few bytes
// before the first block boundary.
Bytes padded(const Bytes& text, unsigned char options) {
    if (!(options & kPadOption)) return text;
    const std::size_t at = bodyStart(text);
    const std::size_t beforeBoundary = (options & kBoundaryOffsetBits) + at;
    if (beforeBoundary >= files::kBlockSize) return text;
    Bytes result;
    result.reserve(text.size() + files::kBlockSize);
    result.assign(text.begin(), text.begin() + at);
    result.insert(result.end(), filler().begin(),
                  filler().begin() + (files::kBlockSize - beforeBoundary));
    result.insert(result.end(), text.begin() + at, text.end());
    return result;
}

class IgnoredProgress final : public files::ProgressSink {
public:
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override {}
};

class MidnightClock final : public kestrelle::services::Clock {
public:
    double secondsSinceMidnight() const override { return 0; }
};

// Draws the scheme digits that the scheme byte spells in base 3.
class ChosenScheme final : public kestrelle::services::RandomNumbers {
public:
    explicit ChosenScheme(unsigned char choice) : choice_(choice) {}
    void randomize(double) override {}
    double next() override {
        const int digit = choice_ % kDigitChoices;
        choice_ /= kDigitChoices;
        return (digit + 0.5) / kDigitChoices;
    }

private:
    int choice_;
};

// The folder holds these files only, and no unfinished output.
void requireFolderHolds(const MemoryFiles& folder, const std::vector<std::string>& paths,
                        const char* promise) {
    const auto files = folder.snapshot();
    bool holds = files.size() == paths.size();
    for (const auto& path : paths) holds = holds && files.contains(path);
    require(holds, promise);
}

// Protects the text, then unprotects what protect wrote. Whether protect may complete depends on
// the input's own text only: the filler that pads it can be protected.
void protectThenUnprotect(const FuzzInput& input, std::shared_ptr<const Bytes> text,
                          Perms permissions) {
    MemoryFiles folder;
    folder.put(kText, {text, permissions});
    MidnightClock clock;
    ChosenScheme scheme(input.scheme);
    IgnoredProgress progress;
    const auto protectedResult =
        engine::protectFile(kText, input.password, clock, scheme, progress, folder);
    const bool acceptable =
        !engine::refusePassword(engine::PasswordUse::Protecting, input.password) &&
        canBeProtected(input.text);
    require(protectedResult.outcome != files::Outcome::WrongPassword,
            "protect ends completed or failed");
    if (protectedResult.outcome != files::Outcome::Completed) {
        require(!acceptable, "protect completes for a text and password it accepts");
        requireFolderHolds(folder, {kText}, "a failed protect leaves the folder as it was");
        return;
    }
    require(acceptable, "protect refuses a text or password that would not come back");
    requireFolderHolds(folder, {kText, kProtected}, "protect leaves its output only");
    require(folder.snapshot().at(kProtected).permissions == permissions,
            "the protected file takes the text's permissions");

    const auto restoredResult = engine::unprotectFile(kProtected, input.password, progress, folder);
    require(restoredResult.outcome == files::Outcome::Completed,
            "a protected text unprotects with its password");
    requireFolderHolds(folder, {kText, kProtected, kRestored}, "unprotect leaves its output only");
    const MemoryFile restored = folder.snapshot().at(kRestored);
    require(linesCorrespond(*restored.bytes, *text, std::ranges::equal),
            "the text comes back, each line in CR LF");
    require(restored.permissions == permissions, "the text file takes the protected one's");
}

// Unprotects the input as it is, a protected file or not.
void unprotectAsGiven(const FuzzInput& input, std::shared_ptr<const Bytes> file,
                      Perms permissions) {
    MemoryFiles folder;
    folder.put(kForeign, {file, permissions});
    IgnoredProgress progress;
    const auto result = engine::unprotectFile(kForeign, input.password, progress, folder);
    if (result.outcome != files::Outcome::Completed) {
        requireFolderHolds(folder, {kForeign}, "a failed unprotect leaves the folder as it was");
        return;
    }
    requireFolderHolds(folder, {kForeign, kForeignRestored}, "unprotect leaves its output only");
    const MemoryFile restored = folder.snapshot().at(kForeignRestored);
    require(restored.permissions == permissions, "the text file takes the protected one's");
    const auto body = std::span(*file).subspan(bodyStart(*file));
    const auto noLineEnd = [](std::span<const unsigned char> restoredLine, auto) {
        return std::memchr(restoredLine.data(), '\r', restoredLine.size()) == nullptr;
    };
    require(linesCorrespond(*restored.bytes, body, noLineEnd),
            "each body line comes back as long as it was, ending in CR LF");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const FuzzInput input = parse({data, size});
    auto text = std::make_shared<const Bytes>(padded(input.text, input.options));
    const Perms permissions = input.options & kOwnerOnlyOption ? Perms(0600) : Perms(0644);
    if (input.options & kUnprotectOption)
        unprotectAsGiven(input, std::move(text), permissions);
    else
        protectThenUnprotect(input, std::move(text), permissions);
    return 0;
}
