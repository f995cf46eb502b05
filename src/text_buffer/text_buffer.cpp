// SPDX-License-Identifier: MIT
#include "text_buffer/text_buffer.h"

#include <utility>

#include "text_buffer/line_loader.h"

namespace kestrelle::text_buffer {

namespace {

// The text with each CR LF and lone CR as a '\n'.
Line withNewLines(std::u16string_view text) {
    Line lines;
    // The result is never longer than the text, as a CR LF shrinks to one unit.
    lines.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != u'\r') {
            lines += text[at];
            continue;
        }
        lines += u'\n';
        if (at + 1 < text.size() && text[at + 1] == u'\n') ++at;
    }
    return lines;
}

}  // namespace

void TextBuffer::setText(LineBlocks lines) {
    // Counted before the lines are replaced, since the listener is told that all of the old ones
    // gave way.
    const long removed = lines_.lineCount();
    lines_ = std::move(lines);
    // The recorded edits hold positions in the old text and would not fit the new one.
    history_.clear();
    ++revision_;
    if (listener_) listener_({0, removed, lines_.lineCount()});
}

void TextBuffer::setText(std::u16string_view text) {
    setText(linesOf(text));
}

TextPosition TextBuffer::end() const {
    const long last = lineCount() - 1;
    return {last, static_cast<long>(line(last).size())};
}

Line TextBuffer::text(TextRange range) const {
    const TextPosition from = clamped(range.from);
    const TextPosition to = clamped(range.to);
    Line text;
    for (long index = from.line; index <= to.line; ++index) {
        // The line end goes before each line but the first, so a range that ends at column 0 still
        // ends in '\n'. A range whose end comes before its start gives an empty text.
        const std::u16string_view line = this->line(index);
        const std::size_t start = index == from.line ? static_cast<std::size_t>(from.column) : 0;
        const std::size_t stop =
            index == to.line ? static_cast<std::size_t>(to.column) : line.size();
        if (index > from.line) text += u'\n';
        if (stop > start) text.append(line.substr(start, stop - start));
    }
    return text;
}

// Told once the history knows of the change too, so that a listener sees the text and its
// history as they now are.
void TextBuffer::tell() {
    if (listener_) listener_(lastChange_);
}

// An edit inside one line changes that line alone; any other makes its lines anew.
TextPosition TextBuffer::splice(TextRange range, const Line& text) {
    // Shared by replace, undo and redo. It changes the lines, revision_ and lastChange_ but
    // neither records the edit nor tells the listener; its callers do that. The text must have
    // '\n' as its only line end.
    const TextPosition from = clamped(range.from);
    const TextPosition to = clamped(range.to);
    ++revision_;
    if (from.line == to.line && text.find(u'\n') == Line::npos) {
        lines_.replaceInLine(from.line, from.column, to.column - from.column, text);
        lastChange_ = {from.line, 1, 1};
        return {from.line, from.column + static_cast<long>(text.size())};
    }
    const std::u16string_view first = line(from.line);
    const std::u16string_view last = line(to.line);
    // Head and tail are views into the buffer's lines, so they must be copied into `made` before
    // replaceLines moves those lines.
    const auto head = first.substr(0, static_cast<std::size_t>(from.column));
    const auto tail = last.substr(static_cast<std::size_t>(to.column));
    Lines made;
    made.emplace_back(head);
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            made.emplace_back();
        } else {
            made.back() += unit;
        }
    }
    // Taken before the tail is joined on, so that it marks the end of the inserted text. Putting
    // "x\ny" at column 2 of "hello" makes "hex" and "yllo", and the end is column 1 of the second
    // line.
    const TextPosition endsAt{from.line + static_cast<long>(made.size()) - 1,
                              static_cast<long>(made.back().size())};
    made.back().append(tail);
    const auto inserted = static_cast<long>(made.size());
    lines_.replaceLines(from.line, to.line - from.line + 1, std::move(made));
    lastChange_ = {from.line, to.line - from.line + 1, inserted};
    return endsAt;
}

TextPosition TextBuffer::replace(TextRange range, std::u16string_view text, EditKind kind) {
    // Clamped here as well as in splice, because the history must record where the edit really
    // happened.
    range.from = clamped(range.from);
    range.to = clamped(range.to);
    Line inserted = withNewLines(text);
    // Nothing to take out or put in: no revision, no history entry and no call to the listener.
    if (range.from == range.to && inserted.empty()) return range.from;
    // Copied out before the splice, which overwrites it; undo needs it to put the text back.
    Line removed = this->text(range);
    const TextPosition endsAt = splice(range, inserted);
    history_.record({range.from, std::move(removed), std::move(inserted)}, kind);
    tell();
    return endsAt;
}

TextPosition TextBuffer::undo() {
    if (!history_.canUndo()) return {};
    const std::vector<Edit>& step = history_.undoStep();
    TextPosition caret;
    // Last edit first, since each edit's position is counted in the text as the edits before it
    // left it. If "a" then "b" were put at columns 0 and 1, "b" must go before "a".
    for (auto edit = step.rbegin(); edit != step.rend(); ++edit) {
        caret = splice({edit->from, endOf(edit->from, edit->inserted)}, edit->removed);
        // Told after each splice, as lastChange_ holds only the latest one.
        tell();
    }
    return caret;
}

TextPosition TextBuffer::redo() {
    if (!history_.canRedo()) return {};
    const std::vector<Edit>& step = history_.redoStep();
    TextPosition caret;
    // In the order they were made, each edit finding the text as it was then: the removed text is
    // located from its start and replaced by the inserted one.
    for (const Edit& edit : step) {
        caret = splice({edit.from, endOf(edit.from, edit.removed)}, edit.inserted);
        tell();
    }
    return caret;
}

}  // namespace kestrelle::text_buffer
