// SPDX-License-Identifier: MIT
#include "files/leftover_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <optional>

namespace kestrelle::files {

namespace {

// Builds the names of partial outputs, recognises them again, and deletes those whose writer is
// gone. The parsing in writerOf has to stay in step with partialOutputName, or leftovers would no
// longer be found. A name that matches is not enough: the process, the file type and the owner are
// checked before the unlink.
constexpr std::string_view kMark = ".kestrelle-";
constexpr std::size_t kSuffixLength = 8;
// Keeps the whole name well within the 255 bytes a file name may have.
constexpr std::size_t kLongestKeptName = 200;

bool isSuffixCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The writer's process id, when `name` is that of a partial output.
std::optional<pid_t> writerOf(std::string_view name) {
    // The last mark counts, since the target's own name may contain one. In
    // ".a.txt.kestrelle-42-abcd1234" the rest is "42-abcd1234", which gives writer 42 and the
    // suffix "-abcd1234", nine characters with its dash.
    const std::size_t mark = name.rfind(kMark);
    if (!name.starts_with('.') || mark == std::string_view::npos || mark == 0) return std::nullopt;
    const std::string_view rest = name.substr(mark + kMark.size());
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), writer);
    const std::string_view suffix(end, rest.data() + rest.size());
    if (error != std::errc() || writer <= 0 || suffix.size() != kSuffixLength + 1 ||
        suffix.front() != '-' || !std::ranges::all_of(suffix.substr(1), isSuffixCharacter))
        return std::nullopt;
    return writer;
}

bool runs(pid_t process) {
    // Signal 0 only tests for the process. A failure other than ESRCH, such as EPERM for another
    // user's process, counts as running, so the file stays.
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string partialOutputName(const std::string& target, pid_t writer, std::string_view suffix) {
    const auto nameStart = target.rfind('/') + 1;  // 0 when there is no folder part
    return target.substr(0, nameStart) + "." + target.substr(nameStart, kLongestKeptName) +
           std::string(kMark) + std::to_string(writer) + "-" + std::string(suffix);
}

void removeLeftoverOutputs(const std::string& folder) noexcept {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::optional<pid_t> writer = writerOf(name);
        if (!writer || runs(*writer)) continue;
        struct stat status {};
        // lstat does not follow links, so a symbolic link with such a name is not a regular file
        // and stays.
        if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        ::unlink(entry->path().c_str());
    }
}

}  // namespace kestrelle::files
