// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/message_box.h"

class QWidget;

namespace kestrelle::platform::qt {

// A modal message box with the icon and buttons of the style; returns the answer.
Answer runMessageBox(QWidget* parent, std::string_view text, MessageStyle style,
                     std::string_view title);
// A modal question with the buttons it names; returns the place of the one chosen.
std::size_t runChoiceBox(QWidget* parent, const ChoiceQuestion& question);

}  // namespace kestrelle::platform::qt
