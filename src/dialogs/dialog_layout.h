// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/form_spec.h"
#include "platform/geometry.h"

namespace kestrelle::dialogs {

// Where the Protect and UNProtect windows differ; the rest of the two is the same.
struct DialogLayout {
    std::string name;
    std::string caption;
    double height = 0;
    platform::TwipRect notePlace;
    std::string note;
    std::string passwordFrame;
    std::string passwordBox;
    std::string continueFrame;
    double yesLeft = 0;
    double noLeft = 0;
    double progressTop = 0;
};

// The window of a protection dialog, controls in keyboard focus order.
platform::FormSpec protectionDialogForm(const DialogLayout& layout);

}  // namespace kestrelle::dialogs
