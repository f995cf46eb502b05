// SPDX-License-Identifier: MIT
#include "text_buffer/edit_history.h"

#include <algorithm>
#include <utility>

namespace kestrelle::text_buffer {

// Keeps undo steps in one list, with done_ as the border between those applied and those undone.
// Recording extends the last step or drops the undone ones and adds a new one; undoing and redoing
// only move the border and hand out the step, leaving the text to the caller. saved_ is a value of
// done_, so coming back to it makes the text unmodified again.
TextPosition endOf(TextPosition from, const Line& text) {
    const auto lastBreak = text.rfind(u'\n');
    if (lastBreak == Line::npos) return {from.line, from.column + static_cast<long>(text.size())};
    const auto breaks = std::count(text.begin(), text.end(), u'\n');
    return {from.line + static_cast<long>(breaks), static_cast<long>(text.size() - lastBreak - 1)};
}

// A character typed right after the last one typed, into the same line, with nothing removed,
// and the text not saved in between.
bool EditHistory::joinsTypingRun(const Edit& edit) const {
    // Growing a saved step would leave done_ equal to saved_, and the changed text would pass as
    // unmodified.
    if (!typingRunOpen_ || done_ == 0 || done_ != steps_.size() || (saved_ && *saved_ == done_)) {
        return false;
    }
    const std::vector<Edit>& last = steps_.back();
    return last.size() == 1 && edit.removed.empty() && last.front().removed.empty() &&
           endOf(last.front().from, last.front().inserted) == edit.from;
}

void EditHistory::record(Edit edit, EditKind kind) {
    const bool typing =
        kind == EditKind::Typing && stepDepth_ == 0 && edit.inserted.find(u'\n') == Line::npos;
    if (typing && joinsTypingRun(edit)) {
        steps_.back().front().inserted += edit.inserted;
        return;
    }
    if (done_ < steps_.size()) {
        steps_.resize(done_);
        // Saved at 5 with done_ at 3, for example: the steps leading to the saved text are gone.
        if (saved_ && *saved_ > done_) saved_.reset();
    }
    if (stepDepth_ > 0 && stepStarted_) {
        steps_.back().push_back(std::move(edit));
        return;
    }
    steps_.emplace_back().push_back(std::move(edit));
    ++done_;
    // Set by a group's first edit, so a group without edits adds no step.
    stepStarted_ = stepDepth_ > 0;
    typingRunOpen_ = typing;
}

void EditHistory::beginStep() {
    if (stepDepth_++ == 0) {
        stepStarted_ = false;
        typingRunOpen_ = false;
    }
}

void EditHistory::endStep() {
    if (stepDepth_ > 0 && --stepDepth_ == 0) stepStarted_ = false;
}

// Needs canUndo(), or done_ wraps around below 0.
const std::vector<Edit>& EditHistory::undoStep() {
    typingRunOpen_ = false;
    return steps_[--done_];
}

const std::vector<Edit>& EditHistory::redoStep() {
    typingRunOpen_ = false;
    return steps_[done_++];
}

void EditHistory::markUnmodified() {
    saved_ = done_;
    typingRunOpen_ = false;
}

void EditHistory::clear() {
    steps_.clear();
    done_ = 0;
    saved_ = 0;
    stepStarted_ = false;
    typingRunOpen_ = false;
}

}  // namespace kestrelle::text_buffer
