// SPDX-License-Identifier: MIT
#include "dialogs/dialog_layout.h"

#include "engine/password_rules.h"

namespace kestrelle::dialogs {

namespace {
using platform::ControlKind;
constexpr std::uint32_t kBlue = 0x0000FF;
}  // namespace

platform::FormSpec protectionDialogForm(const DialogLayout& layout) {
    return {
        .name = layout.name,
        .caption = layout.caption,
        .size = {3975, layout.height},
        .border = platform::BorderStyle::FixedSingle,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls =
            {
                {.kind = ControlKind::Label,
                 .name = "lblNote",
                 .place = layout.notePlace,
                 .text = layout.note,
                 .centred = true},
                {.kind = ControlKind::Frame,
                 .name = "fraPassword",
                 .place = {450, 870, 2910, 405},
                 .text = layout.passwordFrame,
                 .foreColour = kBlue},
                {.kind = ControlKind::Label,
                 .name = "lblPassword",
                 .place = {450, 1695, 1380, 315},
                 .text = "Enter a Password:"},
                {.kind = ControlKind::TextBox,
                 .name = layout.passwordBox,
                 .place = {1890, 1635, 1485, 300},
                 .passwordChar = "*",
                 .maxLength = static_cast<int>(engine::kMaxPasswordCharacters)},
                {.kind = ControlKind::Frame,
                 .name = "farContinue",
                 .place = {495, 2415, 2910, 405},
                 .text = layout.continueFrame,
                 .foreColour = kBlue},
                {.kind = ControlKind::Button,
                 .name = "cmdYes",
                 .place = {layout.yesLeft, 3200, 1215, 345},
                 .text = "&Yes"},
                {.kind = ControlKind::Button,
                 .name = "cmdNo",
                 .place = {layout.noLeft, 3200, 1215, 345},
                 .text = "&No"},
                {.kind = ControlKind::Frame,
                 .name = "fraProgress",
                 .place = {495, 3855, 2910, 405},
                 .text = "Progress Indicator",
                 .foreColour = kBlue},
                {.kind = ControlKind::ProgressBar,
                 .name = "ProgressBar1",
                 .place = {540, layout.progressTop, 2820, 375}},
            },
    };
}

}  // namespace kestrelle::dialogs
