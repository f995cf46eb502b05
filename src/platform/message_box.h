// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform {

// Message box styles: an icon with its buttons.
inline constexpr int kCritical = 16;       // stop icon, OK
inline constexpr int kQuestionYesNo = 36;  // question icon, Yes and No
inline constexpr int kExclamation = 48;    // exclamation icon, OK
inline constexpr int kInformation = 64;    // information icon, OK
inline constexpr int kWarningYesNo = 52;   // exclamation icon, Yes and No

// Whether a style's buttons are Yes and No, whatever its icon.
inline constexpr bool asksYesOrNo(int style) {
    constexpr int kButtons = 0x0F;
    return (style & kButtons) == (kQuestionYesNo & kButtons);
}

// Answers; any answer but Yes counts as No.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

}  // namespace kestrelle::platform
