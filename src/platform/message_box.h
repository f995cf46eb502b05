// SPDX-License-Identifier: MIT
#pragma once

#include <array>

namespace kestrelle::platform {

// What a message box shows: an icon with its buttons.
enum class MessageStyle {
    Critical,
    QuestionYesNo,
    Exclamation,
    Information,
    WarningYesNo,
    QuestionYesNoCancel,
};
enum class MessageIcon { Stop, Question, Exclamation, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };

// The user's answer; a Yes-or-No box closed any other way answers No, a box with Cancel answers
// Cancel.
enum class Answer { Ok, Yes, No, Cancel };

// Each style as the windows' code numbers it (the icon's value plus the buttons'), and what it
// shows: the one table of those numbers.
struct MessageStyleRow {
    MessageStyle style;
    int code;
    MessageIcon icon;
    MessageButtons buttons;
};
inline constexpr std::array<MessageStyleRow, 6> kMessageStyles{{
    {MessageStyle::Critical, 16, MessageIcon::Stop, MessageButtons::Ok},
    {MessageStyle::QuestionYesNo, 36, MessageIcon::Question, MessageButtons::YesNo},
    {MessageStyle::Exclamation, 48, MessageIcon::Exclamation, MessageButtons::Ok},
    {MessageStyle::Information, 64, MessageIcon::Information, MessageButtons::Ok},
    {MessageStyle::WarningYesNo, 52, MessageIcon::Exclamation, MessageButtons::YesNo},
    {MessageStyle::QuestionYesNoCancel, 35, MessageIcon::Question, MessageButtons::YesNoCancel},
}};

constexpr const MessageStyleRow& rowOf(MessageStyle style) {
    for (const MessageStyleRow& row : kMessageStyles) {
        if (row.style == style) return row;
    }
    return kMessageStyles.front();  // unreachable: every style has its row
}

// True when the box asks a question (Yes and No, with or without Cancel) rather than tells.
constexpr bool asksYesOrNo(MessageStyle style) {
    return rowOf(style).buttons != MessageButtons::Ok;
}

}  // namespace kestrelle::platform
