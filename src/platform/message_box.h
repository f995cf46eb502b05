// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform {

// Message box styles: an icon with its buttons.
inline constexpr int kCritical = 16;       // stop icon, OK
inline constexpr int kQuestionYesNo = 36;  // question icon, Yes and No
inline constexpr int kExclamation = 48;    // exclamation icon, OK
inline constexpr int kInformation = 64;    // information icon, OK

// Answers; any answer but Yes counts as No.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

}  // namespace kestrelle::platform
