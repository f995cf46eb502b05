// SPDX-License-Identifier: MIT
#include "editor/find_count.h"

#include <algorithm>
#include <utility>

namespace kestrelle::editor {

namespace {

// What the find bar says of the matches, as gedit's does: the selection's place among them
// when it is one, their number otherwise.
std::string countText(std::optional<long> selected, long total, bool more) {
    if (total == 0) return "No results";
    // `more` says that the count stopped at its limit. A total of 5 gives "5 matches", or "5+
    // matches" with `more`; with the third one selected, "3 of 5" or "3 of 5+".
    const std::string number = std::to_string(total) + (more ? "+" : "");
    if (selected) return std::to_string(*selected) + " of " + number;
    return number + (total == 1 && !more ? " match" : " matches");
}

bool sameOptions(const platform::FindOptions& a, const platform::FindOptions& b) {
    // The direction and the starting point are left out: they change which match is found next,
    // not which matches there are.
    return a.matchCase == b.matchCase && a.wholeWords == b.wholeWords &&
           a.regularExpression == b.regularExpression;
}

}  // namespace

// The window and the document are asked for at each use, not held, so the count works on whichever
// box the function gives at that moment. The timer's callback holds `this`, so the object must
// stay where it was built.
FindCount::FindCount(platform::Platform& platform, std::function<platform::MainWindow&()> window,
                     std::function<platform::RichTextBox&()> document)
    : window_(std::move(window)),
      document_(std::move(document)),
      nextPiece_(platform.makeTimer([this] { countPiece(); })) {}

void FindCount::follow(const std::string& text, const platform::FindOptions& options) {
    // A hidden bar counts as an empty text, which ends the count and its highlighting.
    const std::string wanted = window_().findBarShown() ? text : std::string();
    if (wanted == text_ && sameOptions(options, options_)) return;
    text_ = wanted;
    options_ = {.matchCase = options.matchCase,
                .wholeWords = options.wholeWords,
                .regularExpression = options.regularExpression};
    start();
}

void FindCount::documentChanged() {
    if (!text_.empty()) start();
}

void FindCount::clear() {
    text_.clear();
    start();
}

void FindCount::start() {
    // Everything from the previous count goes first, so that no old match is mixed with the new
    // ones and selectionMoved() shows nothing until the new count is complete.
    matches_.clear();
    counted_ = false;
    window_().setFindCount({});
    document_().highlightMatches(text_, options_);
    if (text_.empty()) {
        nextLine_.reset();
        nextPiece_->stop();
        return;
    }
    nextLine_ = 1;
    nextPiece_->start(kPauseMs);
}

void FindCount::countPiece() {
    // One piece is counted per timer call, and the next is asked for with no delay, so the
    // interface gets its turn between pieces.
    if (!nextLine_) return;
    // One match beyond the limit is asked for, to tell "exactly the limit" from "more". With a
    // limit of 1000 and 400 matches held, that is 601.
    const long wanted = kMostCounted + 1 - static_cast<long>(matches_.size());
    const std::optional<platform::MatchesInLines> piece =
        document_().findMatches(text_, options_, *nextLine_, kPieceCharacters, wanted);
    if (!piece) {
        // No regular expression: the status bar says so, and there is nothing to count.
        nextLine_.reset();
        return;
    }
    matches_.insert(matches_.end(), piece->matches.begin(), piece->matches.end());
    nextLine_ = piece->nextLine;
    if (nextLine_ && static_cast<long>(matches_.size()) <= kMostCounted) {
        nextPiece_->start(0);
        return;
    }
    nextLine_.reset();
    // Set only when the count has ended, so a partial number is never shown.
    counted_ = true;
    showCount();
}

void FindCount::selectionMoved() {
    // Only the selection's place is worked out again; the matches are not searched for anew.
    if (counted_) showCount();
}

void FindCount::showCount() {
    const bool more = static_cast<long>(matches_.size()) > kMostCounted;
    window_().setFindCount(countText(
        selectedMatch(), std::min(static_cast<long>(matches_.size()), kMostCounted), more));
}

// Find selects a match with the caret at its end. The matches follow one another, so their
// ends are in order too.
std::optional<long> FindCount::selectedMatch() const {
    platform::RichTextBox& box = document_();
    const long length = box.SelLength();
    // A bare caret is no match, even where one ends.
    if (length == 0) return std::nullopt;
    const platform::CaretPlace caret = box.caretPlace();
    const auto end = [](const platform::TextMatch& match) {
        // A match at column 7 with length 3 ends at column 10 of the same line.
        return std::pair(match.start.line, match.start.column + match.length);
    };
    // The extra match beyond the limit is left out, so the place never exceeds the number shown.
    const auto counted =
        matches_.begin() + std::min(static_cast<long>(matches_.size()), kMostCounted);
    const auto found = std::lower_bound(
        matches_.begin(), counted, std::pair(caret.line, caret.column),
        [&](const platform::TextMatch& match, const auto& place) { return end(match) < place; });
    // The end of the range is tested before `found` is read. The length must agree too: selecting
    // "at" in a matched "cat" ends at the same place but is not the match.
    if (found == counted || end(*found) != std::pair(caret.line, caret.column) ||
        found->length != length) {
        return std::nullopt;
    }
    return static_cast<long>(found - matches_.begin()) + 1;
}

}  // namespace kestrelle::editor
