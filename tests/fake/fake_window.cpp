// SPDX-License-Identifier: MIT
#include "fake/fake_window.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "fake/fake_platform.h"
#include "fake/fake_rich_text_box.h"

namespace kestrelle::fake {

namespace {

std::string pointerName(platform::MousePointer pointer) {
    return pointer == platform::MousePointer::Hourglass ? "hourglass" : "default";
}

bool takesFocus(platform::ControlKind kind) {
    return kind == platform::ControlKind::TextBox || kind == platform::ControlKind::Button ||
           kind == platform::ControlKind::RichText || kind == platform::ControlKind::ListBox ||
           kind == platform::ControlKind::CheckBox;
}

}  // namespace

// The stream writes a whole number without decimals, so 1.0 is journalled as "1", where
// std::to_string would give "1.000000".
void FakeProgressBar::record(const char* member, double value) {
    std::ostringstream call;
    call << "progress " << window_ << ' ' << member << ' ' << value;
    journal_.push_back(call.str());
}

void FakeProgressBar::setMin(double min) {
    // Journalled even when the value stays the same, so a test can count the calls; the other
    // setters do likewise.
    record("Min", min);
    min_ = min;
}

void FakeProgressBar::setMax(double max) {
    record("Max", max);
    max_ = max;
}

void FakeProgressBar::setValue(double value) {
    record("Value", value);
    value_ = value;
}

void FakeProgressBar::setVisible(bool visible) {
    // The bool becomes a double, so the journal reads "Visible 1" or "Visible 0".
    record("Visible", visible);
    visible_ = visible;
}

// The caption is read from design_, since the parameter has been moved from by then. This relies
// on design_ being declared before caption_.
FakeWindow::FakeWindow(platform::FormSpec design, FakePlatform& platform)
    : design_(std::move(design)), platform_(platform), caption_(design_.caption) {
    // Only the size comes from the design; the position waits for move().
    place_.width = design_.size.width;
    place_.height = design_.size.height;
    // A text box holds its ControlSpec by reference, so design_.controls must not be changed or
    // reallocated while the window lives. Buttons get no object here: click() works from their
    // spec alone.
    for (const platform::ControlSpec& control : design_.controls) {
        const std::string path = design_.name + "." + control.name;
        // Labels share the text boxes' class and map, so textBox() finds a label by its name too.
        if (control.kind == platform::ControlKind::TextBox ||
            control.kind == platform::ControlKind::Label) {
            textBoxes_.emplace(control.name, std::make_unique<FakeTextBox>(
                                                 control, path, platform_.journalToWrite()));
        } else if (control.kind == platform::ControlKind::RichText) {
            // The box asks the window at the time of each user action, not once when it is made.
            // Capturing this is sound because the window owns the box.
            auto box = std::make_unique<FakeRichTextBox>(control, path, platform_.journalToWrite(),
                                                         [this] { return visible_ && enabled_; });
            // The plain pointer is taken before the box is moved away on the next line. textBoxes_
            // owns the box and richTextBoxes_ only points to it, so both lookups reach the same
            // object.
            richTextBoxes_.emplace(control.name, box.get());
            textBoxes_.emplace(control.name, std::move(box));
        } else if (control.kind == platform::ControlKind::CheckBox) {
            checkBoxes_.emplace(control.name, std::make_unique<FakeCheckBox>());
        } else if (control.kind == platform::ControlKind::ListBox) {
            listBoxes_.emplace(control.name, std::make_unique<FakeListBox>(control));
        } else if (control.kind == platform::ControlKind::ProgressBar) {
            progressBars_.emplace(control.name, std::make_unique<FakeProgressBar>(
                                                    design_.name, platform_.journalToWrite()));
        }
    }
    platform_.journalToWrite().push_back("load " + design_.name);
}

FakeWindow::~FakeWindow() {
    platform_.journalToWrite().push_back("unload " + design_.name);
    // The platform is told while the window's members still exist, as they are destroyed only
    // after this body.
    platform_.forget(*this);
}

void FakeWindow::show() {
    platform_.journalToWrite().push_back("show " + design_.name);
    // Set before the handler runs, so that a resize handler finds the window visible.
    visible_ = true;
    // Only the first show raises the resize; hiding and showing again does not repeat it.
    if (!shownBefore_) {
        shownBefore_ = true;
        raiseResized();
    }
}

// As a real window, which resizes a hidden window only when it is shown.
void FakeWindow::raiseResized() {
    // Runs a copy, as click() does, and does nothing when the design has no handler.
    if (const auto handler = design_.resized) handler();
}

void FakeWindow::hide() {
    platform_.journalToWrite().push_back("hide " + design_.name);
    visible_ = false;
}

void FakeWindow::move(const platform::TwipRect& place) {
    // Compared before place_ is overwritten. A move that changes only the position raises nothing,
    // and a hidden window just takes its new place.
    const bool resized = place.width != place_.width || place.height != place_.height;
    place_ = place;
    if (resized && visible_) raiseResized();
}

void FakeWindow::setEnabled(bool enabled) {
    platform_.journalToWrite().push_back((enabled ? "enable " : "disable ") + design_.name);
    enabled_ = enabled;
}

void FakeWindow::setMousePointer(platform::MousePointer pointer) {
    platform_.journalToWrite().push_back("pointer " + design_.name + " " + pointerName(pointer));
    pointer_ = pointer;
}

// The maps compare with std::less<>, so a string_view is looked up without building a string. An
// unknown name throws, which shows a misspelt control in a test at once instead of giving a null.
FakeTextBox& FakeWindow::textBox(std::string_view name) {
    const auto box = textBoxes_.find(name);
    if (box == textBoxes_.end()) throw std::logic_error("no text box " + std::string(name));
    return *box->second;
}

FakeRichTextBox& FakeWindow::richTextBox(std::string_view name) {
    const auto box = richTextBoxes_.find(name);
    if (box == richTextBoxes_.end())
        throw std::logic_error("no rich-text box " + std::string(name));
    return *box->second;
}

FakeCheckBox& FakeWindow::checkBox(std::string_view name) {
    const auto box = checkBoxes_.find(name);
    if (box == checkBoxes_.end()) throw std::logic_error("no check box " + std::string(name));
    return *box->second;
}

FakeListBox& FakeWindow::listBox(std::string_view name) {
    const auto list = listBoxes_.find(name);
    if (list == listBoxes_.end()) throw std::logic_error("no list box " + std::string(name));
    return *list->second;
}

FakeProgressBar& FakeWindow::progressBar(std::string_view name) {
    const auto bar = progressBars_.find(name);
    if (bar == progressBars_.end()) throw std::logic_error("no progress bar " + std::string(name));
    return *bar->second;
}

// Searches the design, not the maps, and so finds controls of every kind, buttons included. With
// two of the same name the first is returned, and the reference holds as long as the window does.
const platform::ControlSpec& FakeWindow::control(std::string_view name) const {
    const auto found = std::find_if(design_.controls.begin(), design_.controls.end(),
                                    [&](const auto& control) { return control.name == name; });
    if (found == design_.controls.end()) throw std::logic_error("no control " + std::string(name));
    return *found;
}

// Focus order is the order of the controls in the design, with labels and progress bars left out.
std::vector<std::string> FakeWindow::focusOrder() const {
    std::vector<std::string> order;
    for (const platform::ControlSpec& control : design_.controls) {
        if (takesFocus(control.kind)) order.push_back(control.name);
    }
    return order;
}

// Both flags must hold: a window starts enabled but hidden, so a test has to show it before acting
// as the user.
void FakeWindow::requireUsable(std::string_view action) const {
    if (!visible_ || !enabled_) {
        throw std::logic_error(std::string(action) + ": " + design_.name +
                               " is hidden or disabled");
    }
}

void FakeWindow::click(std::string_view button) {
    requireUsable("click " + std::string(button));
    const platform::ControlSpec& pressed = control(button);
    // A check box may lack a Click handler, as ticking it is an effect in itself; a button without
    // one is refused, since the click would do nothing.
    if (pressed.kind == platform::ControlKind::CheckBox) {
        FakeCheckBox& box = checkBox(button);
        // Ticked before the handler runs, so that the handler reads the new state.
        box.setChecked(!box.checked());
    } else if (pressed.kind != platform::ControlKind::Button || !pressed.click) {
        throw std::logic_error(std::string(button) + " is no button with a Click");
    }
    // The handler may unload this window: keep it alive outside the window.
    const auto handler = pressed.click;
    if (handler) handler();
}

void FakeWindow::type(std::string_view box, std::string_view typed) {
    requireUsable("type into " + std::string(box));
    if (control(box).locked) throw std::logic_error(std::string(box) + " is locked");
    // type() is virtual, so a rich-text control handles the typing in its own way.
    textBox(box).type(typed);
}

void FakeWindow::pressEnter(std::string_view box) {
    requireUsable("press Enter in " + std::string(box));
    const platform::ControlSpec& pressed = control(box);
    // Rich-text controls are refused here, though textBox() would find them. A text box without an
    // Enter handler is accepted and nothing happens.
    if (pressed.kind != platform::ControlKind::TextBox) {
        throw std::logic_error(std::string(box) + " is no text box");
    }
    // The handler may unload this window: keep it alive outside the window.
    if (const auto handler = pressed.enter) handler();
}

void FakeWindow::select(std::string_view list, std::size_t place) {
    requireUsable("select in " + std::string(list));
    listBox(list).select(place);
}

void FakeWindow::pressCloseBox() {
    requireUsable("close");
    if (!design_.closeRequested) throw std::logic_error(design_.name + " has no close box");
    const auto handler = design_.closeRequested;
    // The press itself neither hides nor unloads the window; that is left to the handler.
    handler();
}

}  // namespace kestrelle::fake
