// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "fake/journal.h"
#include "platform/form_spec.h"
#include "platform/window.h"

namespace kestrelle::fake {

class FakeTextBox : public platform::TextBox {
public:
    FakeTextBox(const platform::ControlSpec& design, std::string path, Journal& journal);

    std::string text() const override { return text_; }
    void setText(const std::string& text) override;

    // The user selects all and types `typed`; a greatest length cuts it as a real box does, and
    // the box's change handler runs.
    virtual void type(std::string_view typed);
    // What the box shows: the password character instead of each character typed.
    std::string shown() const;

protected:
    const platform::ControlSpec& design_;
    std::string path_;  // "RTFPrint.RichTextBox1", for the journal
    Journal& journal_;
    std::string text_;
};

}  // namespace kestrelle::fake
