// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "text_buffer/edit_history.h"
#include "text_buffer/line_blocks.h"
#include "text_buffer/text_position.h"
#include "text_buffer/text_snapshot.h"

namespace kestrelle::text_buffer {

// Which lines an edit changed: `removed` lines from `first` on gave way to `inserted` ones.
struct LineChange {
    long first = 0;
    long removed = 0;
    long inserted = 0;
};

// A plain text being edited, in the shape of Kate's buffer: its lines in blocks, its undo
// history as a list of edits with the saved point, and snapshots for whatever reads the whole
// text (Save, the recovery copies) without holding up the editing.
class TextBuffer {
public:
    using ChangeListener = std::function<void(const LineChange&)>;

    // Told of every change of the text, the whole text replaced included.
    void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

    // Replaces the whole text; the history starts afresh.
    void setText(LineBlocks lines);
    void setText(std::u16string_view text);

    long lineCount() const { return lines_.lineCount(); }
    long length() const { return lines_.length(); }
    std::u16string_view line(long index) const { return lines_.line(index); }
    long offsetOf(TextPosition position) const { return lines_.offsetOf(position); }
    TextPosition positionOf(long offset) const { return lines_.positionOf(offset); }
    TextPosition clamped(TextPosition position) const { return lines_.clamped(position); }
    TextPosition end() const;
    // The text of a range, '\n' between lines.
    Line text(TextRange range) const;
    TextSnapshot snapshot() const { return TextSnapshot(lines_.share()); }
    // Counts every change, so that a copy of the text knows whether it is still the text.
    std::uint64_t revision() const { return revision_; }

    // Replaces a range with `text`, whose lines may end in CR LF, LF or a lone CR; gives where
    // the text inserted ends.
    TextPosition replace(TextRange range, std::u16string_view text,
                         EditKind kind = EditKind::Other);

    EditHistory& history() { return history_; }
    const EditHistory& history() const { return history_; }
    // Undoes or redoes a step of the history; gives where the caret goes, after the text put
    // back (or, when that is none, where the text taken out was).
    TextPosition undo();
    TextPosition redo();

private:
    TextPosition splice(TextRange range, const Line& text);
    void tell();

    LineBlocks lines_;
    EditHistory history_;
    ChangeListener listener_;
    LineChange lastChange_;  // of the last splice
    std::uint64_t revision_ = 0;
};

}  // namespace kestrelle::text_buffer
