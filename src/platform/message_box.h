// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::platform {

// What a message box shows: an icon with its buttons.
enum class MessageStyle {
    Critical,
    QuestionYesNo,
    QuestionYesNoCancel,
    QuestionYesNoDefaultNo,
    Exclamation,
    Information,
    WarningYesNoDefaultNo,
};
enum class MessageIcon { Stop, Question, Exclamation, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
// The button that Enter presses before the user moves the focus.
enum class DefaultButton { First, Second };

// The user's answer. A Yes-or-No box closed any other way answers No; a box with Cancel answers
// Cancel.
enum class Answer { Ok, Yes, No, Cancel };

// Each style as the windows' code numbers it (the icon's value plus the buttons', plus 256 when
// the second button is the default), and what it shows: the one table of those numbers.
struct MessageStyleRow {
    MessageStyle style;
    int code;
    MessageIcon icon;
    MessageButtons buttons;
    DefaultButton defaultButton = DefaultButton::First;
};
inline constexpr std::array<MessageStyleRow, 7> kMessageStyles{{
    {MessageStyle::Critical, 16, MessageIcon::Stop, MessageButtons::Ok},
    {MessageStyle::QuestionYesNo, 36, MessageIcon::Question, MessageButtons::YesNo},
    {MessageStyle::QuestionYesNoCancel, 35, MessageIcon::Question, MessageButtons::YesNoCancel},
    {MessageStyle::QuestionYesNoDefaultNo, 292, MessageIcon::Question, MessageButtons::YesNo,
     DefaultButton::Second},
    {MessageStyle::Exclamation, 48, MessageIcon::Exclamation, MessageButtons::Ok},
    {MessageStyle::Information, 64, MessageIcon::Information, MessageButtons::Ok},
    {MessageStyle::WarningYesNoDefaultNo, 308, MessageIcon::Exclamation, MessageButtons::YesNo,
     DefaultButton::Second},
}};

constexpr const MessageStyleRow& rowOf(MessageStyle style) {
    for (const MessageStyleRow& row : kMessageStyles) {
        if (row.style == style) return row;
    }
    return kMessageStyles.front();  // unreachable: every style has its row
}

// True when the box asks the user to choose, rather than only telling.
constexpr bool asksQuestion(MessageStyle style) {
    return rowOf(style).buttons != MessageButtons::Ok;
}

// A modal question whose buttons say what each answer does ("Overwrite", "Save as Copy...").
// Enter presses the default one; Escape and the close box the safe way out.
struct ChoiceQuestion {
    std::string text;
    std::string title;
    std::vector<std::string> buttons;
    std::size_t defaultButton = 0;
    std::size_t safeButton = 0;
};

// A message, then the reason for it on a line of its own when there is one: the one form in
// which the windows tell a failure.
inline std::string withReason(std::string_view text, std::string_view reason) {
    std::string message(text);
    if (!reason.empty()) message.append("\n").append(reason);
    return message;
}

}  // namespace kestrelle::platform
