// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake/fake_check_box.h"
#include "fake/fake_list_box.h"
#include "fake/fake_rich_text_box.h"
#include "fake/fake_text_box.h"
#include "fake/journal.h"
#include "platform/form_spec.h"
#include "platform/window.h"

namespace kestrelle::fake {

// Journals every call in order: "progress frmProtect Min 1", "progress frmProtect Value 1".
class FakeProgressBar : public platform::ProgressBar {
public:
    FakeProgressBar(std::string window, Journal& journal)
        : window_(std::move(window)), journal_(journal) {}

    double min() const override { return min_; }
    double max() const override { return max_; }
    double value() const override { return value_; }
    bool visible() const override { return visible_; }
    void setMin(double min) override;
    void setMax(double max) override;
    void setValue(double value) override;
    void setVisible(bool visible) override;

private:
    void record(const char* member, double value);

    std::string window_;
    Journal& journal_;
    double min_ = 0;  // a new bar's range is 0 to 100
    double max_ = 100;
    double value_ = 0;
    bool visible_ = true;
};

class FakePlatform;

class FakeWindow : public platform::Window {
public:
    FakeWindow(platform::FormSpec design, FakePlatform& platform);
    ~FakeWindow() override;

    void show() override;
    void hide() override;
    bool visible() const override { return visible_; }
    platform::TwipRect place() const override { return place_; }
    void move(const platform::TwipRect& place) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    std::string caption() const override { return caption_; }
    void setCaption(const std::string& caption) override { caption_ = caption; }
    platform::MousePointer mousePointer() const override { return pointer_; }
    void setMousePointer(platform::MousePointer pointer) override;
    FakeTextBox& textBox(std::string_view name) override;
    FakeProgressBar& progressBar(std::string_view name) override;
    FakeRichTextBox& richTextBox(std::string_view name) override;
    FakeListBox& listBox(std::string_view name) override;
    FakeCheckBox& checkBox(std::string_view name) override;

    // What the user does. Each throws std::logic_error when the user could not do it: the
    // window hidden or disabled, or no such button.
    void click(std::string_view button);  // a check box's click ticks or unticks it
    void type(std::string_view box, std::string_view typed);  // not into a locked box
    void pressEnter(std::string_view box);                    // in a text box
    void select(std::string_view list, std::size_t place);
    void pressCloseBox();

    // What the user sees.
    const platform::FormSpec& design() const { return design_; }
    const platform::ControlSpec& control(std::string_view name) const;
    // The controls that take the keyboard focus, in focus order.
    std::vector<std::string> focusOrder() const;

private:
    void requireUsable(std::string_view action) const;
    void raiseResized();

    platform::FormSpec design_;
    FakePlatform& platform_;
    bool visible_ = false;
    bool shownBefore_ = false;
    platform::TwipRect place_;
    bool enabled_ = true;
    std::string caption_;
    platform::MousePointer pointer_ = platform::MousePointer::Default;
    std::map<std::string, std::unique_ptr<FakeTextBox>, std::less<>> textBoxes_;
    std::map<std::string, std::unique_ptr<FakeProgressBar>, std::less<>> progressBars_;
    std::map<std::string, std::unique_ptr<FakeListBox>, std::less<>> listBoxes_;
    std::map<std::string, std::unique_ptr<FakeCheckBox>, std::less<>> checkBoxes_;
    // Rich-text controls are also here, as the plain text boxes they also are.
    std::map<std::string, FakeRichTextBox*, std::less<>> richTextBoxes_;
};

}  // namespace kestrelle::fake
