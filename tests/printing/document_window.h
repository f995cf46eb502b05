// SPDX-License-Identifier: MIT
#pragma once

#include "platform/form_spec.h"

namespace kestrelle::printing {

// A window holding the document control, as the document window does.
inline platform::FormSpec documentWindow() {
    platform::ControlSpec control;
    control.kind = platform::ControlKind::RichText;
    control.name = "RichTextBox1";
    platform::FormSpec design;
    design.name = "RTFPrint";
    design.controls.push_back(control);
    return design;
}

}  // namespace kestrelle::printing
