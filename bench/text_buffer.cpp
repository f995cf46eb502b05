// SPDX-License-Identifier: MIT
// The plain text's buffer alone, for a text of 100 MiB in lines of about 70 characters: the
// load from UTF-16, a snapshot (what the interface thread pays for Save or a recovery copy), its
// UTF-8 (what the other thread then pays), and a key typed at the start, in the middle and at
// the end (median of 101). Goals (exit 1 when missed): a snapshot and a key within 1 ms.
//   text_buffer

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "text_buffer/text_buffer.h"

namespace {

using Clock = std::chrono::steady_clock;
using kestrelle::text_buffer::TextBuffer;
using kestrelle::text_buffer::TextPosition;

constexpr std::size_t kTextUnits = std::size_t{100} << 20;
constexpr int kKeys = 101;
constexpr double kGoalMs = 1;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::u16string textOfSize(std::size_t units) {
    const std::u16string line =
        u"The quick brown fox jumps over the lazy dog, and then it naps again.\r\n";
    std::u16string text;
    text.reserve(units + line.size());
    while (text.size() < units) text += line;
    return text;
}

double medianKeyMs(TextBuffer& buffer, long line) {
    std::vector<double> times;
    TextPosition caret{line, 0};
    for (int i = 0; i < kKeys; ++i) {
        const Clock::time_point start = Clock::now();
        caret = buffer.replace({caret, caret}, u"x", kestrelle::text_buffer::EditKind::Typing);
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool check(const char* what, double ms, double goal) {
    const bool met = ms <= goal;
    std::printf("  %-36s %9.3f ms  (goal %.0f ms)%s\n", what, ms, goal, met ? "" : "  MISSED");
    return met;
}

}  // namespace

int main() {
    const std::u16string text = textOfSize(kTextUnits);
    TextBuffer buffer;
    Clock::time_point start = Clock::now();
    buffer.setText(text);
    const double loadMs = msSince(start);
    start = Clock::now();
    const auto snapshot = buffer.snapshot();
    const double snapshotMs = msSince(start);
    start = Clock::now();
    const kestrelle::services::SecretText utf8 = snapshot.utf8(0);
    const double utf8Ms = msSince(start);
    std::printf("100 MiB of text, %ld lines: load %.0f ms, its UTF-8 %.0f ms (%zu bytes)\n",
                buffer.lineCount(), loadMs, utf8Ms, utf8.size());
    bool met = check("a snapshot", snapshotMs, kGoalMs);
    met &= check("a key at the start", medianKeyMs(buffer, 0), kGoalMs);
    met &= check("a key in the middle", medianKeyMs(buffer, buffer.lineCount() / 2), kGoalMs);
    met &= check("a key at the end", medianKeyMs(buffer, buffer.lineCount() - 1), kGoalMs);
    return met ? 0 : 1;
}
