// SPDX-License-Identifier: MIT
// Save's writing, as it runs away from the interface thread: a plain document of 1, 20 and 100 MiB
// in the lines of the text buffer, its snapshot read out a piece at a time, written as a file in
// UTF-8 (CR LF, as a new document is) and in UTF-16LE with its mark, until the file is durable
// under its name. Each size and encoding in a process of its own, in turns; the best time of
// `BENCH_REPEATS` (3) rounds, the largest peak memory added over the rounds: what the reading of
// the snapshot and the writing hold beside the document. The files go under `$TMPDIR` (default
// /var/tmp).
//   save_text
// Goals (exit 1 when one is missed): 100 MiB in at most 0.33 s in either encoding, and at every
// size at most the file's size added to the memory, beyond the writing's own buffers and thread
// (1.5 MiB, the same at every size).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/text_file_writing.h"
#include "files/files.h"
#include "process_status.h"
#include "text/text_form.h"
#include "text_buffer/line_loader.h"
#include "text_buffer/text_snapshot.h"

namespace {

using Clock = std::chrono::steady_clock;
using kestrelle::text::TextForm;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr double kTimeGoalSeconds = 0.33;  // the fastest peer's Save of 100 MiB
constexpr std::size_t kTimedSize = 100 * kMiB;
constexpr double kMemoryGoal = 1.0;  // times the file's size
constexpr double kWritingBuffersMiB = 1.5;
constexpr int kDefaultRepeats = 3;

struct Encoding {
    const char* name;
    TextForm form;
};

const std::vector<Encoding>& encodings() {
    static const std::vector<Encoding> all = {
        {"UTF-8", TextForm{}},
        {"UTF-16LE", TextForm{.encoding = std::string(kestrelle::text::kUtf16LittleEndian),
                              .byteOrderMark = true}},
    };
    return all;
}

// Lines of prose with accented letters, dashes and curly quotes, 80 bytes each in UTF-8,
// to `size` bytes of it, in the lines of a document.
kestrelle::text_buffer::LineBlocks documentOfSize(std::size_t size) {
    const std::u16string line =
        u"Le c\u0153ur \u2014 \u201Cd\u00E9j\u00E0 vu\u201D \u2014 bat pour la cr\u00E8me "
        u"br\u00FBl\u00E9e, na\u00EFve et fi\u00E8re.\n";
    constexpr std::size_t kLineBytes = 80;  // in UTF-8
    std::u16string text;
    text.reserve(size / kLineBytes * line.size() + line.size());
    for (std::size_t bytes = 0; bytes < size; bytes += kLineBytes) text += line;
    return kestrelle::text_buffer::linesOf(text);
}

struct Measurement {
    double seconds = 0;
    double addedMiB = 0;
    double fileMiB = 0;
};

// In the child: one round, its figures on the pipe.
Measurement measure(const kestrelle::text_buffer::LineBlocks& document, const Encoding& encoding,
                    const std::filesystem::path& file) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak counts afresh from here
    const long before = kestrelle::bench::statusKiB("VmRSS:");
    const Clock::time_point start = Clock::now();
    // Save's snapshot, taken on the interface thread, and read on the writing's.
    kestrelle::text_buffer::TextSnapshot::Utf8Pieces pieces(
        kestrelle::text_buffer::TextSnapshot(document.share()));
    using enum std::filesystem::perms;
    kestrelle::editor::writeTextFile(kestrelle::files::systemFiles(), file.string(), pieces,
                                     encoding.form, owner_read | owner_write, {});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {.seconds = seconds,
            .addedMiB = static_cast<double>(kestrelle::bench::statusKiB("VmHWM:") - before) / 1024,
            .fileMiB = static_cast<double>(std::filesystem::file_size(file)) / kMiB};
}

bool measureInChild(std::size_t size, const Encoding& encoding, const std::filesystem::path& file,
                    Measurement& result) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const Measurement measured = measure(documentOfSize(size), encoding, file);
        const bool sent = write(ends[1], &measured, sizeof measured) == sizeof measured;
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    const bool read = child > 0 && ::read(ends[0], &result, sizeof result) == sizeof result;
    close(ends[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
    const char* repeatsSetting = std::getenv("BENCH_REPEATS");
    const int repeats = repeatsSetting ? std::max(1, std::atoi(repeatsSetting)) : kDefaultRepeats;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path folder = std::filesystem::path(tmp && *tmp ? tmp : "/var/tmp") /
                                         ("kestrelle-save-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "saved.txt";

    bool met = true;
    std::printf(
        "| text | encoding | file | seconds to written and flushed | memory added | "
        "× file beyond %.1f MiB | goals |\n|---|---|---|---|---|---|---|\n",
        kWritingBuffersMiB);
    for (const std::size_t size : {1 * kMiB, 20 * kMiB, 100 * kMiB}) {
        std::vector<Measurement> best(encodings().size());
        bool measured = true;
        for (int round = 0; round < repeats; ++round) {
            for (std::size_t at = 0; at < encodings().size(); ++at) {
                Measurement once;
                measured &= measureInChild(size, encodings()[at], file, once);
                if (round == 0 || once.seconds < best[at].seconds) best[at].seconds = once.seconds;
                best[at].addedMiB = std::max(best[at].addedMiB, once.addedMiB);
                best[at].fileMiB = once.fileMiB;
            }
        }
        for (std::size_t at = 0; at < encodings().size(); ++at) {
            const Measurement& m = best[at];
            const double ratio = (m.addedMiB - kWritingBuffersMiB) / m.fileMiB;
            const bool timeHolds = size != kTimedSize || m.seconds <= kTimeGoalSeconds;
            const bool memoryHolds = ratio <= kMemoryGoal;
            met &= measured && timeHolds && memoryHolds;
            std::printf("| %zu MiB | %s | %.1f MiB | %.3f | %.1f MiB | %.2f | %s |\n", size / kMiB,
                        encodings()[at].name, m.fileMiB, m.seconds, m.addedMiB, ratio,
                        !measured                  ? "not measured"
                        : timeHolds && memoryHolds ? "hold"
                                                   : "missed");
        }
    }
    std::filesystem::remove_all(folder);
    std::printf(
        "goals: 100 MiB in at most %.2f s in each encoding; at most %.1f × the file's "
        "size added to the memory beyond %.1f MiB: %s\n",
        kTimeGoalSeconds, kMemoryGoal, kWritingBuffersMiB, met ? "met" : "missed");
    return met ? 0 : 1;
}
