// SPDX-License-Identifier: MIT
#include "fake/fake_list_box.h"

#include <stdexcept>

namespace kestrelle::fake {

// Plays a list box in memory: code sets lines and selection without an event, while a simulated
// click can run selChange.
void FakeListBox::setLines(const std::vector<std::string>& lines) {
    lines_ = lines;
    selected_.reset();
}

void FakeListBox::setSelected(std::optional<std::size_t> place) {
    // With 3 lines, place 3 clears the selection.
    selected_ = place && *place < lines_.size() ? place : std::nullopt;
}

void FakeListBox::select(std::size_t place) {
    if (place >= lines_.size())
        throw std::logic_error(design_.name + " has no line " + std::to_string(place));
    const bool changed = selected_ != place;
    selected_ = place;
    if (changed && design_.selChange) {
        // The copy keeps the handler alive for the whole call.
        const auto handler = design_.selChange;
        handler();
    }
}

}  // namespace kestrelle::fake
