// Protects and unprotects arbitrary texts with arbitrary passwords, in a folder in memory:
//   - every run ends in one of its outcomes and leaves no unfinished output behind;
//   - protect completes exactly when the password is not empty and holds no carriage return
//     and the text holds no byte that could not come back;
//   - a text so protected, with a password that protecting accepts, unprotects to its lines,
//     each ending in CR LF;
//   - the input read as a protected file unprotects, or not, to lines as long as its own.
// The input is an options byte, a scheme byte, a password length byte, the password, then the
// text. The options choose the direction and the file's permissions, and may pad the text with
// filler so that a small input crosses the block boundary of the file work.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_work.h"
#include "engine/line_splitter.h"
#include "engine/password_rules.h"
#include "engine/unprotectable_bytes.h"
#include "memory_files.h"
#include "require.h"

namespace {

namespace engine = kestrelle::engine;
using kestrelle::fuzz::Bytes;
using kestrelle::fuzz::MemoryFile;
using kestrelle::fuzz::MemoryFiles;
using kestrelle::fuzz::require;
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

// The lines by the engine's rules, without their terminators: a carriage return ends a line,
// a line feed right after it belongs to it, and a last line without one still counts.
std::vector<std::span<const unsigned char>> linesOf(std::span<const unsigned char> bytes) {
    std::vector<std::span<const unsigned char>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') continue;
        lines.push_back(bytes.subspan(start, i - start));
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.subspan(start));
    return lines;
}

// Where a file's body begins: after its first two lines, or at its start if it has fewer.
std::size_t bodyStart(std::span<const unsigned char> bytes) {
    const auto lines = linesOf(bytes);
    if (lines.size() < 2) return 0;
    const std::size_t end = lines[1].data() + lines[1].size() - bytes.data();
    if (end < bytes.size() && bytes[end] == '\r') {
        const bool lineFeed = end + 1 < bytes.size() && bytes[end + 1] == '\n';
        return end + (lineFeed ? 2 : 1);
    }
    return end;
}

// Filler at the start of the body, so that the bytes after it begin the chosen few bytes
// before the first block boundary.
Bytes padded(const Bytes& text, unsigned char options) {
    if (!(options & kPadOption)) return text;
    const std::size_t at = bodyStart(text);
    const std::size_t beforeBoundary = (options & kBoundaryOffsetBits) + at;
    if (beforeBoundary >= engine::kBlockSize) return text;
    Bytes result;
    result.reserve(text.size() + engine::kBlockSize);
    result.assign(text.begin(), text.begin() + at);
    for (std::size_t i = 0; i < engine::kBlockSize - beforeBoundary; ++i)
        result.push_back(kFiller[i % kFiller.size()]);
    result.insert(result.end(), text.begin() + at, text.end());
    return result;
}

Bytes withCrLfLines(std::span<const unsigned char> text) {
    const auto lines = linesOf(text);
    Bytes result;
    result.reserve(text.size() + 2 * lines.size());
    for (const auto line : lines) {
        result.insert(result.end(), line.begin(), line.end());
        result.push_back('\r');
        result.push_back('\n');
    }
    return result;
}

bool canBeProtected(const Bytes& text) {
    return std::none_of(text.begin(), text.end(), engine::isUnprotectable);
}

class IgnoredProgress final : public engine::ProgressSink {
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

void protectThenUnprotect(const FuzzInput& input, std::shared_ptr<const Bytes> text,
                          Perms permissions) {
    MemoryFiles folder;
    folder.put(kText, {text, permissions});
    MidnightClock clock;
    ChosenScheme scheme(input.scheme);
    IgnoredProgress progress;
    const auto protectedResult =
        engine::protectFile(kText, input.password, clock, scheme, progress, folder);
    const bool acceptable = !engine::isPasswordEmpty(input.password) &&
                            input.password.find('\r') == std::string::npos && canBeProtected(*text);
    require(protectedResult.outcome != engine::Outcome::WrongPassword,
            "protect ends completed or failed");
    if (protectedResult.outcome != engine::Outcome::Completed) {
        require(!acceptable, "protect completes for a text and password it accepts");
        requireFolderHolds(folder, {kText}, "a failed protect leaves the folder as it was");
        return;
    }
    require(acceptable, "protect refuses a text or password that would not come back");
    requireFolderHolds(folder, {kText, kProtected}, "protect leaves its output only");
    require(folder.snapshot().at(kProtected).permissions == permissions,
            "the protected file takes the text's permissions");

    if (engine::refusePassword(engine::PasswordUse::Protecting, input.password)) return;
    const auto restoredResult = engine::unprotectFile(kProtected, input.password, progress, folder);
    require(restoredResult.outcome == engine::Outcome::Completed,
            "a protected text unprotects with its password");
    requireFolderHolds(folder, {kText, kProtected, kRestored}, "unprotect leaves its output only");
    const MemoryFile restored = folder.snapshot().at(kRestored);
    require(*restored.bytes == withCrLfLines(*text), "the text comes back, each line in CR LF");
    require(restored.permissions == permissions, "the text file takes the protected one's");
}

void unprotectAsGiven(const FuzzInput& input, std::shared_ptr<const Bytes> file,
                      Perms permissions) {
    MemoryFiles folder;
    folder.put(kForeign, {file, permissions});
    IgnoredProgress progress;
    const auto result = engine::unprotectFile(kForeign, input.password, progress, folder);
    if (result.outcome != engine::Outcome::Completed) {
        requireFolderHolds(folder, {kForeign}, "a failed unprotect leaves the folder as it was");
        return;
    }
    requireFolderHolds(folder, {kForeign, kForeignRestored}, "unprotect leaves its output only");
    const MemoryFile restored = folder.snapshot().at(kForeignRestored);
    require(restored.permissions == permissions, "the text file takes the protected one's");
    const auto body = linesOf(std::span(*file).subspan(bodyStart(*file)));
    const auto lines = linesOf(*restored.bytes);
    const std::size_t withLineEnds =
        std::accumulate(body.begin(), body.end(), std::size_t{0},
                        [](std::size_t sum, const auto& line) { return sum + line.size() + 2; });
    bool sameLengths = lines.size() == body.size() && restored.bytes->size() == withLineEnds;
    for (std::size_t i = 0; sameLengths && i < lines.size(); ++i)
        sameLengths = lines[i].size() == body[i].size();
    require(sameLengths, "each body line comes back as long as it was, ending in CR LF");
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
