// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

class QWidget;

namespace kestrelle::platform::qt {

// A modal message box with the icon and buttons of the style code; returns the answer
// code (kAnswerYes, kAnswerNo or kAnswerOk).
int runMessageBox(QWidget* parent, std::string_view text, int style, std::string_view title);

}  // namespace kestrelle::platform::qt
