// SPDX-License-Identifier: MIT
// What the find bar's count costs the interface thread in a 100 MiB document: the count goes a
// piece at a time between the user's keys, as the editor runs it (FindCount's piece and most),
// so the longest piece is the longest the typing can wait. Timed for texts that match nowhere
// (the whole document read: plain, whole words, an expression), for an ordinary word that
// matches on every line, and for hostile expressions: one that matches everywhere, and one that
// backtracks on every line without a match (some 10 ms a line: the control ends a piece sooner
// then). Then the marks on the matches in view, made and painted, for the same texts. Then Find
// Next for the texts that match nowhere: the longest the interface thread pauses while the search
// goes on away from it (the backtracking one, hours long, cancelled after a few seconds).
//   find_count                                 (run it offscreen or under an X server)
// Goals (exit 1 when one is missed): each piece, the marks in view, and Find Next's longest
// pause, at most 16 ms, one
// frame, and one line more where a single line costs that much. The whole count's time is for
// the record.

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "document_window.h"
#include "editor/find_count.h"
#include "repeated_lines.h"

namespace {

using Clock = std::chrono::steady_clock;
using kestrelle::editor::FindCount;
using kestrelle::platform::FindOptions;

constexpr std::size_t kDocumentBytes = std::size_t{100} << 20;
constexpr double kFrameMs = 16;
constexpr int kMarkRuns = 7;
// A count that would take longer is stopped there, and said so.
constexpr double kLongestCountMs = 20000;
// A Find Next that would take longer is cancelled there, as a user would.
constexpr double kLongestFindMs = 3000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct CountTimes {
    long matches = 0;
    int pieces = 0;
    double longestMs = 0;
    double wholeMs = 0;
    bool stopped = false;  // at kLongestCountMs
};

// What the first line alone costs.
double lineMs(const kestrelle::platform::RichTextBox& document, const std::string& text,
              const FindOptions& options) {
    const Clock::time_point start = Clock::now();
    document.findMatches(text, options, 1, 1, FindCount::kMostCounted);
    return msSince(start);
}

// The pieces one after another, as the editor's timer runs them, to the end or past the most.
CountTimes timeCount(kestrelle::platform::RichTextBox& document, const std::string& text,
                     const FindOptions& options) {
    CountTimes times;
    std::optional<long> line = 1;
    while (line && times.matches <= FindCount::kMostCounted) {
        if (times.wholeMs > kLongestCountMs) {
            times.stopped = true;
            break;
        }
        const Clock::time_point start = Clock::now();
        const auto piece = document.findMatches(text, options, *line, FindCount::kPieceCharacters,
                                                FindCount::kMostCounted + 1 - times.matches);
        const double ms = msSince(start);
        times.longestMs = std::max(times.longestMs, ms);
        times.wholeMs += ms;
        ++times.pieces;
        if (!piece) break;
        times.matches += static_cast<long>(piece->matches.size());
        line = piece->nextLine;
    }
    return times;
}

// From the call to the marks painted, the median of a few runs.
double timeMarks(kestrelle::bench::DocumentWindow& window, const std::string& text,
                 const FindOptions& options) {
    std::vector<double> times;
    for (int run = 0; run < kMarkRuns; ++run) {
        window.document().highlightMatches({}, {});
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        window.document().highlightMatches(text, options);
        QApplication::processEvents();  // the marks, made at the next turn of the loop
        window.control().plain().viewport()->repaint();
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct FindTimes {
    double longestPauseMs = 0;
    double wholeMs = 0;
    kestrelle::platform::FindResult result{};
};

// The interface thread's pauses are the gaps between the ticks of a timer that would tick every
// millisecond, from the call to its return.
FindTimes timeFindNext(kestrelle::platform::RichTextBox& document, const std::string& text,
                       const FindOptions& options) {
    FindTimes times;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        times.longestPauseMs = std::max(times.longestPauseMs, msSince(last));
        last = Clock::now();
        if (msSince(start) < kLongestFindMs) return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("busyWork") && widget->isVisible())
                widget->findChild<QPushButton*>()->click();
        }
    });
    tick.start(1);
    times.result = document.find(text, options);
    times.longestPauseMs = std::max(times.longestPauseMs, msSince(last));
    times.wholeMs = msSince(start);
    return times;
}

const char* resultName(kestrelle::platform::FindResult result) {
    using kestrelle::platform::FindResult;
    switch (result) {
        case FindResult::Found:
        case FindResult::FoundAfterWrapping:
            return "found";
        case FindResult::NotFound:
            return "no match";
        case FindResult::InvalidExpression:
            return "no expression";
        case FindResult::Cancelled:
            return "cancelled";
    }
    return "";
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kestrelle::bench::DocumentWindow window;
    kestrelle::platform::RichTextBox& document = window.document();
    document.showDocument(kestrelle::text::DecodedDocument::fromText(
        kestrelle::bench::proseOfSize(kDocumentBytes, "\n"), kestrelle::text::TextForm{}));
    std::printf("a document of %zu MiB, %ld lines; pieces of %ld characters, counted to %ld\n",
                kDocumentBytes >> 20, document.lineCount(), FindCount::kPieceCharacters,
                FindCount::kMostCounted);
    std::fflush(stdout);

    const FindOptions plain;
    const FindOptions expression{.regularExpression = true};
    const struct {
        const char* story;
        std::string text;
        FindOptions options;
        bool findNextTimed;  // matching nowhere, Find Next reads the whole document
    } searches[] = {
        {"no match, plain", "zebra", plain, true},
        {"no match, whole words, matching case",
         "Zebra",
         {.matchCase = true, .wholeWords = true},
         true},
        {"no match, an expression", "z[a-e]bra", expression, true},
        {"a word on every line", "lazy", plain, false},
        {"hostile: matches everywhere", ".", expression, false},
        {"hostile: backtracks on every line", "(\\w+\\s?)+\\d", expression, true},
    };
    bool met = true;
    for (const auto& search : searches) {
        const CountTimes times = timeCount(document, search.text, search.options);
        const double goalMs = kFrameMs + lineMs(document, search.text, search.options);
        const bool within = times.longestMs <= goalMs;
        met = met && within;
        std::printf("%-40s %6ld%s matches, %4d pieces: longest %6.1f ms%s, whole count %8.1f ms\n",
                    search.story, std::min(times.matches, FindCount::kMostCounted),
                    times.matches > FindCount::kMostCounted ? "+" : " ", times.pieces,
                    times.longestMs, within ? " (goal met)   " : " (GOAL MISSED)", times.wholeMs);
        if (times.stopped) std::printf("%40s stopped there, short of the document's end\n", "");
        std::fflush(stdout);
    }
    for (const auto& search : searches) {
        const double ms = timeMarks(window, search.text, search.options);
        const double goalMs = kFrameMs + lineMs(document, search.text, search.options);
        const bool within = ms <= goalMs;
        met = met && within;
        std::printf("marks in view, %-40s %6.1f ms%s\n", search.story, ms,
                    within ? " (goal met)" : " (GOAL MISSED)");
    }
    for (const auto& search : searches) {
        if (!search.findNextTimed) continue;
        const FindTimes times = timeFindNext(document, search.text, search.options);
        const double goalMs = kFrameMs + lineMs(document, search.text, search.options);
        const bool within = times.longestPauseMs <= goalMs;
        met = met && within;
        std::printf("Find Next, %-40s longest pause %6.1f ms%s, %-9s after %8.1f ms\n",
                    search.story, times.longestPauseMs,
                    within ? " (goal met)   " : " (GOAL MISSED)", resultName(times.result),
                    times.wholeMs);
        std::fflush(stdout);
    }
    return met ? 0 : 1;
}
