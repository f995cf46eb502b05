// SPDX-License-Identifier: MIT
#include "dialogs/dialog_layout.h"

#include "dialogs/file_filters.h"

namespace kestrelle::dialogs {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

// Turns a DialogLayout into the description of a protection dialog's form, and describes the
// choice of a text file; both are returned as plain data and nothing is shown here. The form is
// built from top to bottom: the note and the password row, then the optional blocks for
// confirming, strength and recipients, then the fixed lower part. Each optional block takes its
// place at `next` and moves it on by its own height. The sum of those heights then lowers the rest
// of the form and makes it taller.
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr double kWidth = 3975;
constexpr double kPasswordTop = 1635;
constexpr double kConfirmRow = 420;                 // a second password row, below the first
// Two rows of 420, so 840; it must match the rows that the strength block fills, or the next block
// would overlap it or leave a gap.
constexpr double kStrengthRows = 2 * kConfirmRow;   // the bar and Suggest, then the line
constexpr double kRecipientRows = 3 * kConfirmRow;  // the frame, the box, the file button

// A password row: its label, a little lower than the box beside it.
ControlSpec rowLabel(const std::string& name, const std::string& text, double top) {
    // The 60 brings the label's text level with the box: for a row at 1635 the label stands at
    // 1695.
    return {.kind = ControlKind::Label,
            .name = name,
            .place = {450, top + 60, 1380, 315},
            .text = text};
}

// The label beside a box names it for a screen reader, without its colon.
std::string nameOfLabel(std::string label) {
    // Works on its own copy, so the visible label keeps its colon: "Password:" is read out as
    // "Password". Only one colon, at the very end, is dropped.
    if (label.ends_with(':')) label.pop_back();
    return label;
}

// Used for the password and the confirm box alike, so both have the same mask, toggle and limit. A
// limit of 12 is described as "At most 12 characters"; a limit of 0 gives an empty description.
ControlSpec passwordBox(const DialogLayout& layout, platform::ControlName<platform::TextBox> box,
                        const std::string& label, double top) {
    return {.kind = ControlKind::TextBox,
            .name = box.name,
            .place = {1890, top, 1485, 300},
            .passwordChar = "*",
            .showToggle = layout.showToggle,
            .maxLength = layout.passwordMaxLength,
            .accessibleName = nameOfLabel(label),
            .accessibleDescription =
                layout.passwordMaxLength > 0
                    ? "At most " + std::to_string(layout.passwordMaxLength) + " characters"
                    : std::string()};
}

}  // namespace

platform::FormSpec protectionDialogForm(const DialogLayout& layout) {
    const double passwordTop = kPasswordTop + layout.lowered;
    // A layout without a confirm box leaves its name null; the name must not be used before this
    // check.
    const bool confirms = layout.confirmBox.name != nullptr;
    // Each block of rows the dialog has stands where the one above it ends.
    const double firstRowBelow = passwordTop + kConfirmRow;
    // The top of the next free row. Without optional blocks it stays equal to firstRowBelow, and
    // nothing further down is moved for them.
    double next = firstRowBelow;

    std::vector<ControlSpec> controls{
        {.kind = ControlKind::Label,
         .name = "lblNote",
         .place = layout.notePlace,
         .text = layout.note,
         .centred = true},
        {.kind = ControlKind::Frame,
         .name = "fraPassword",
         .place = {450, 870 + layout.lowered, 2910, 405},
         .text = layout.passwordFrame,
         .foreColour = kBlue},
        rowLabel("lblPassword", layout.passwordLabel, passwordTop),
        passwordBox(layout, layout.passwordBox, layout.passwordLabel, passwordTop),
    };
    if (confirms) {
        controls.push_back(rowLabel("lblConfirm", layout.confirmLabel, next));
        controls.push_back(passwordBox(layout, layout.confirmBox, layout.confirmLabel, next));
        next += kConfirmRow;
    }
    // The first row holds Suggest and the bar, the second the line of text. The bar is 225 high
    // and starts 60 lower than the button of 345, so both have their middle at top + 172.5.
    if (layout.ratesPassphrase) {
        const double top = next;
        next += kStrengthRows;
        controls.push_back({.kind = ControlKind::Button,
                            .name = kSuggestButton,
                            .place = {450, top, 1215, 345},
                            .text = "&Suggest"});
        controls.push_back({.kind = ControlKind::ProgressBar,
                            .name = kStrengthBar.name,
                            .place = {1890, top + 60, 1485, 225}});
        controls.push_back({.kind = ControlKind::Label,
                            .name = kStrengthLabel.name,
                            .place = {450, top + kConfirmRow, 2925, 300}});
    }
    // Three rows: the frame at top, the box at top + 420, and the file button at top + 840 with
    // the chosen file's label beside it. A row added here needs kRecipientRows raised as well.
    if (layout.offersRecipients) {
        const double top = next;
        next += kRecipientRows;
        controls.push_back({.kind = ControlKind::Frame,
                            .name = "fraRecipients",
                            .place = {450, top, 2910, 405},
                            .text = "Or for Recipients Instead",
                            .foreColour = kBlue});
        controls.push_back(rowLabel("lblRecipients", "Recipients:", top + kConfirmRow));
        controls.push_back({.kind = ControlKind::TextBox,
                            .name = kRecipientsBox.name,
                            .place = {1890, top + kConfirmRow, 1485, 300},
                            .accessibleName = "Recipients",
                            .accessibleDescription =
                                "age1... or ssh-ed25519 ... public keys, separated by commas"});
        controls.push_back({.kind = ControlKind::Button,
                            .name = kRecipientsFileButton,
                            .place = {450, top + 2 * kConfirmRow, 1365, 345},
                            .text = "&Recipients File...",
                            .accessibleDescription = "Chooses a file of recipients, one a line"});
        controls.push_back({.kind = ControlKind::Label,
                            .name = kRecipientsFileLabel.name,
                            .place = {1890, top + 2 * kConfirmRow + 60, 1485, 300}});
    }
    // Everything below the password rows moves down by what they took.
    const double below = layout.lowered + (next - firstRowBelow);
    // With lowered at 0 and all three blocks present, `next` has gone from 2055 to 2475, 3315 and
    // 4575, so `below` is 2520 and the continue frame moves from 2415 to 4935. The tops given here
    // are thus those of a dialog with a single password row.
    controls.insert(controls.end(),
                    {
                        {.kind = ControlKind::Frame,
                         .name = "farContinue",
                         .place = {495, 2415 + below, 2910, 405},
                         .text = layout.continueFrame,
                         .foreColour = kBlue},
                        {.kind = ControlKind::Button,
                         .name = "cmdYes",
                         .place = {layout.yesLeft, 3200 + below, 1215, 345},
                         .text = "&Yes",
                         .accessibleDescription = layout.caption},
                        {.kind = ControlKind::Button,
                         .name = "cmdNo",
                         .place = {layout.noLeft, 3200 + below, 1215, 345},
                         .text = "&No",
                         .cancel = true,
                         .accessibleDescription = "Closes the window without doing anything"},
                        {.kind = ControlKind::Frame,
                         .name = "fraProgress",
                         .place = {495, 3855 + below, 2910, 405},
                         .text = "Progress Indicator",
                         .foreColour = kBlue},
                        {.kind = ControlKind::ProgressBar,
                         .name = kProgressBar.name,
                         .place = {540, layout.progressTop + below, 2820, 375},
                         .accessibleName = "Progress"},
                    });
    // The height grows by the same `below` as the lower controls, which keeps the margin under the
    // progress bar as the layout set it. The width is the same for every layout.
    return {
        .name = layout.name,
        .caption = layout.caption,
        .size = {kWidth, layout.height + below},
        .border = platform::BorderStyle::FixedSingle,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls = std::move(controls),
    };
}

// Holds only the settings of the dialog; showing it is up to the caller.
platform::CommonDialog textFileChoice() {
    return {
        .FileName = "*.txt",
        .Filter = kTextFilesFilter,
        .DefaultExt = ".txt",
        .DialogTitle = "Choose a Text File",
        .CancelError = true,
    };
}

}  // namespace kestrelle::dialogs
