// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "platform/qt/plain_text_find.h"
#include "platform/rich_text_box.h"
#include "text_buffer/text_position.h"

namespace kestrelle::platform::qt {

struct WrappingMatch {
    PlainMatch match;
    bool wrapped = false;  // found past the document's end (backward: its start)
};

// Find Next's and Find Previous's search from the selection, going on from the other end of the
// document up to where it began, so that a text with no match is read once.
template <SearchedLines Lines>
std::optional<WrappingMatch> findWrapping(const PlainTextFind& search, const Lines& lines,
                                          const text_buffer::TextRange& selection,
                                          const FindOptions& options, const SearchGoesOn& goesOn) {
    if (options.backward) {
        if (auto match = search.backward(lines, selection.from, goesOn)) return {{*match, false}};
        const text_buffer::TextPosition end{
            lines.lineCount() - 1, static_cast<long>(lines.line(lines.lineCount() - 1).size())};
        const auto match = search.backward(
            lines, end, [&](long line) { return line >= selection.from.line && goesOn(line); });
        if (match) return {{*match, true}};
        return std::nullopt;
    }
    const text_buffer::TextPosition from =
        options.fromSelectionStart ? selection.from : selection.to;
    if (auto match = search.forward(lines, from, goesOn)) return {{*match, false}};
    const auto match = search.forward(lines, text_buffer::TextPosition{},
                                      [&](long line) { return line <= from.line && goesOn(line); });
    if (match) return {{*match, true}};
    return std::nullopt;
}

}  // namespace kestrelle::platform::qt
