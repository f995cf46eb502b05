// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/rich_text_box.h"

namespace kestrelle::platform {

class TextBox;
class ProgressBar;
class ListBox;
class CheckBox;

// A control's name together with its kind, declared once by its form and used both in the
// form's design and wherever the form reaches the control: a misspelt name or the wrong kind
// is then a compile error, not a failure at run time.
template <class Control>
struct ControlName {
    const char* name;
};

enum class MousePointer { Default = 0, Hourglass = 11 };

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::string text() const = 0;  // UTF-8
    virtual void setText(const std::string& text) = 0;
};

// Keeps Min, Max and Value as set, whatever their order: a Max below Min or a Value
// outside the range is accepted and shown as an empty or full bar.
class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual double min() const = 0;
    virtual double max() const = 0;
    virtual double value() const = 0;
    virtual bool visible() const = 0;
    virtual void setMin(double min) = 0;
    virtual void setMax(double max) = 0;
    // Shown at once, even while the caller keeps the interface thread busy; the
    // platform may skip repaints that come faster than the eye can follow.
    virtual void setValue(double value) = 0;
    virtual void setVisible(bool visible) = 0;
};

// Lines shown one under the other, at most one of them selected.
class ListBox {
public:
    virtual ~ListBox() = default;
    virtual std::vector<std::string> lines() const = 0;
    virtual void setLines(const std::vector<std::string>& lines) = 0;  // none selected then
    // The place of the selected line, from 0; none when no line is.
    virtual std::optional<std::size_t> selected() const = 0;
    // Selects the line at that place, or none; a place beyond the lines selects none. Only the
    // user's selection raises the control's selChange.
    virtual void setSelected(std::optional<std::size_t> place) = 0;
};

// Unticked at first; only the user's tick raises the control's click.
class CheckBox {
public:
    virtual ~CheckBox() = default;
    virtual bool checked() const = 0;
    virtual void setChecked(bool checked) = 0;
};

// A loaded window. Destroying it unloads it without running any handler: the form runs
// its own unload step first.
class Window {
public:
    virtual ~Window() = default;

    virtual void show() = 0;  // never modal; returns at once; brings a shown window forward
    virtual void hide() = 0;
    virtual bool visible() const = 0;

    virtual TwipRect place() const = 0;  // outer place, in the parent's client area
    virtual void move(const TwipRect& place) = 0;

    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;  // one flag, not a count

    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;

    virtual MousePointer mousePointer() const = 0;
    virtual void setMousePointer(MousePointer pointer) = 0;  // takes effect at once

    // The controls declared in the window's design, by name; an unknown name or kind throws.
    // A RichText control is also served by textBox(), as its plain text, and a Label as its
    // caption.
    virtual TextBox& textBox(std::string_view name) = 0;
    virtual ProgressBar& progressBar(std::string_view name) = 0;
    virtual RichTextBox& richTextBox(std::string_view name) = 0;
    virtual ListBox& listBox(std::string_view name) = 0;
    virtual CheckBox& checkBox(std::string_view name) = 0;

    // The same by a name declared with its kind, as the forms do.
    TextBox& control(ControlName<TextBox> name) { return textBox(name.name); }
    ProgressBar& control(ControlName<ProgressBar> name) { return progressBar(name.name); }
    RichTextBox& control(ControlName<RichTextBox> name) { return richTextBox(name.name); }
    ListBox& control(ControlName<ListBox> name) { return listBox(name.name); }
    CheckBox& control(ControlName<CheckBox> name) { return checkBox(name.name); }
};

}  // namespace kestrelle::platform
