// SPDX-License-Identifier: MIT
#pragma once

#include "platform/window.h"

namespace kestrelle::fake {

// Keeps the tick as a plain flag, off at first; setting it from code raises no event.
class FakeCheckBox : public platform::CheckBox {
public:
    bool checked() const override { return checked_; }
    void setChecked(bool checked) override { checked_ = checked; }

private:
    bool checked_ = false;
};

}  // namespace kestrelle::fake
