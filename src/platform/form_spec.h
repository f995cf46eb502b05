// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace kestrelle::platform {

enum class ControlKind {
    Label,        // shows its text
    Frame,        // a thin caption strip, not a container
    TextBox,      // typed text
    Button,       // raises click
    ProgressBar,  // Min, Max, Value, Visible
    Image,        // shows the picture named by `picture`
    RichText,     // the document control
    ListBox,      // lines of text, one of which the user may select
    CheckBox,     // a box the user ticks, its caption beside it; raises click at each tick
};

// A control's own font, instead of the window's. The names are the faces the windows were
// laid out for; the platform maps each to its nearest face.
struct FontSpec {
    std::string name;
    double points = 0;
    bool bold = false;
    bool italic = false;
};

// One control of a window, declared once; the platform builds the real control from it.
// Controls are listed in keyboard focus order; the first that takes focus has it when
// the window is shown.
struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    std::string name;
    TwipRect place;
    std::string text;                         // caption or initial text
    std::optional<std::uint32_t> foreColour;  // 0xRRGGBB of the text or caption
    bool centred = false;                     // labels: centre the text
    std::optional<FontSpec> font;             // labels: their own font
    std::string passwordChar;                 // text boxes: shown instead of each character
    // Password boxes: a Show toggle at the box's end, which shows what is typed while it is on.
    bool showToggle = false;
    int maxLength = 0;    // text boxes: greatest length in characters, 0 none
    bool locked = false;  // text boxes: the user can select and copy the text, not change it
    std::string picture;  // images: picture name
    std::function<void()> click;  // buttons: the Click handler; check boxes: the user's tick
    bool cancel = false;          // buttons: Escape anywhere in the window presses it
    // Rich text: a mouse button released over the control (any button); the selection or the
    // caret moved (by mouse, keyboard or program). List boxes: the user selected another line. Rich
    // text and text boxes: the user changed the content (typing, a paste, a drop, undo or redo; not
    // the program's own changes).
    std::function<void()> mouseUp;
    std::function<void()> selChange;
    std::function<void()> change;
    // Text boxes: Enter pressed in the box; left empty, Enter there does nothing.
    std::function<void()> enter;
    // Rich text: the user dropped a file (a local one, from a file manager) onto the control;
    // its path, not its name as text, is what the control is given.
    std::function<void(const std::string& path)> fileDropped;
    // Rich text: the wheel turned over the control with Ctrl held, in notches; positive away
    // from the user (larger, as the desktop's other editors zoom).
    std::function<void(int notches)> zoomWheeled;
    // What a screen reader says of the control where its caption does not say it: the name of
    // a box, bar or picture that shows no caption of its own, and what a button such as Yes
    // does. A caption is the name otherwise.
    std::string accessibleName;
    std::string accessibleDescription;
};

enum class BorderStyle { Sizable, FixedSingle, None };  // None: no border and no title bar

// What a window lives in: the main window's document area, or the desktop as a window of its
// own (the only kind that can exist before the main window).
enum class WindowParent { MainWindow, Desktop };

// A window, placed in its parent's client area.
struct FormSpec {
    std::string name;
    std::string caption;
    TwipSize size;  // outer size
    BorderStyle border = BorderStyle::Sizable;
    bool minButton = true;
    bool maxButton = true;
    bool showInTaskbar = true;
    WindowParent parent = WindowParent::MainWindow;
    std::vector<ControlSpec> controls;
    // The user closed the window by its close box; the form is expected to unload itself.
    // Left empty, the user cannot close the window.
    std::function<void()> closeRequested;
    // The window's size changed (also when it is first shown).
    std::function<void()> resized;
    // What a screen reader calls a window without a border, which shows no caption.
    std::string accessibleName;
};

}  // namespace kestrelle::platform
