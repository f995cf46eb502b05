// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/form_spec.h"
#include "platform/window.h"

namespace kestrelle::fake {

class FakeListBox : public platform::ListBox {
public:
    explicit FakeListBox(const platform::ControlSpec& design) : design_(design) {}

    std::vector<std::string> lines() const override { return lines_; }
    void setLines(const std::vector<std::string>& lines) override;
    std::optional<std::size_t> selected() const override { return selected_; }
    void setSelected(std::optional<std::size_t> place) override;

    // The user clicks the line at that place: it is selected, and the box's selChange runs
    // when another line was. Throws std::logic_error when there is no such line.
    void select(std::size_t place);

private:
    const platform::ControlSpec& design_;
    std::vector<std::string> lines_;
    std::optional<std::size_t> selected_;
};

}  // namespace kestrelle::fake
