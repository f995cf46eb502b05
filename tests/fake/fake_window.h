#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake/journal.h"
#include "platform/form_spec.h"
#include "platform/window.h"

namespace kestrelle::fake {

class FakeTextBox : public platform::TextBox {
public:
    FakeTextBox(const platform::ControlSpec& design, std::string path, Journal& journal);

    std::string text() const override { return text_; }
    void setText(const std::string& text) override;

    // The user selects all and types `typed`; a greatest length cuts it as a real box does.
    void type(std::string_view typed);
    // What the box shows: the password character instead of each character typed.
    std::string shown() const;

private:
    const platform::ControlSpec& design_;
    std::string path_;  // "RTFPrint.RichTextBox1", for the journal
    Journal& journal_;
    std::string text_;
};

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
    platform::RichTextBox& richTextBox(std::string_view name) override;

    // What the user does. Each throws std::logic_error when the user could not do it: the
    // window hidden or disabled, or no such button.
    void click(std::string_view button);
    void type(std::string_view box, std::string_view typed);
    void pressCloseBox();

    // What the user sees.
    const platform::FormSpec& design() const { return design_; }
    const platform::ControlSpec& control(std::string_view name) const;
    // The controls that take the keyboard focus, in focus order.
    std::vector<std::string> focusOrder() const;

private:
    void requireUsable(std::string_view action) const;

    platform::FormSpec design_;
    FakePlatform& platform_;
    bool visible_ = false;
    platform::TwipRect place_;
    bool enabled_ = true;
    std::string caption_;
    platform::MousePointer pointer_ = platform::MousePointer::Default;
    std::map<std::string, std::unique_ptr<FakeTextBox>, std::less<>> textBoxes_;
    std::map<std::string, std::unique_ptr<FakeProgressBar>, std::less<>> progressBars_;
};

}  // namespace kestrelle::fake
