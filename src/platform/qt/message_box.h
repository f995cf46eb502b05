// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/message_box.h"

class QWidget;

namespace kestrelle::platform::qt {

// A modal message box with the icon and buttons of the style; returns the answer.
Answer runMessageBox(QWidget* parent, std::string_view text, MessageStyle style,
                     std::string_view title);

}  // namespace kestrelle::platform::qt
