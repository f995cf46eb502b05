// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "text_buffer/line.h"
#include "text_buffer/text_position.h"

namespace kestrelle::text_buffer {

// One change of the text: at `from`, `removed` gave way to `inserted`; both hold '\n' between
// lines.
struct Edit {
    TextPosition from;
    Line removed;
    Line inserted;
};

// Typing joins the characters typed one after the other into one step, as Qt's own text
// edits do; any other edit is a step of its own.
enum class EditKind { Typing, Other };

// Where a text inserted at `from` ends.
TextPosition endOf(TextPosition from, const Line& text);

// The undo history as a list of steps, each a list of edits, with the point where the text was
// last saved.
class EditHistory {
public:
    void record(Edit edit, EditKind kind);
    // Gathers the edits recorded until the matching endStep() into one step; they nest.
    void beginStep();
    void endStep();
    // The next typed character starts a step of its own.
    void endTypingRun() { typingRunOpen_ = false; }

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The step to undo (its edits to be undone from the last), or to redo (from the first);
    // the history moves past it.
    const std::vector<Edit>& undoStep();
    const std::vector<Edit>& redoStep();

    bool isModified() const { return !saved_ || *saved_ != done_; }
    void markUnmodified();
    // Forgets every step; the text as it is is its saved point.
    void clear();

private:
    bool joinsTypingRun(const Edit& edit) const;

    std::vector<std::vector<Edit>> steps_;
    std::size_t done_ = 0;
    std::optional<std::size_t> saved_ = std::size_t{0};  // none once the saved state is gone
    int stepDepth_ = 0;
    bool stepStarted_ = false;  // the outermost beginStep's step has an edit
    bool typingRunOpen_ = false;
};

}  // namespace kestrelle::text_buffer
