// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desk.h"
#include "fake/fake_platform.h"

namespace kestrelle::contract {

// The desk on the scripted platform: the user's actions are its script.
class FakeDesk : public DeskDesign {
public:
    static constexpr const char* kName = "Fake";

    FakeDesk();

    platform::Platform& platform() { return platform_; }
    platform::MainWindow& mainWindow() { return *main_; }
    platform::Window& window() { return *window_; }
    // The document as the program sees it, through the seam's own interface. The private box()
    // reaches the document control by the same name on the scripted side, where the user's actions
    // are played.
    platform::RichTextBox& document() { return window_->richTextBox(kDocument); }

    // None of these is virtual. The tests call them through their type parameter, so a name or
    // signature that differs from QtDesk's shows as a compile error in the tests.
    void show();
    void type(std::string_view typed);
    void select(long start, long length);
    void rightClick();
    void typeIntoTextBox(std::string_view typed);
    void enterInTextBox();
    void clickListLine(std::size_t place);
    void clickButton();
    void clickCheckBox();
    void clickToolButton(const std::string& key);
    void clickTab(std::size_t place);
    void closeTab(std::size_t place);
    void escapeInFindBar();
    void willCancelFileDialog();
    void willCancelProgramWait();
    void willChooseFile(const std::string& path, std::size_t filter);
    void willChooseFiles(const std::vector<std::string>& paths);
    void willAnswerUnsaved(platform::UnsavedChoice choice,
                           const std::vector<std::size_t>& unticked);
    void clipboardHoldsPicture();
    void sendEndSignal(platform::EndSignal signal);
    bool waitFor(const std::function<bool()>& done);
    void letTimePass(int milliseconds);
    std::vector<platform::TextMatch> highlightedMatches();

private:
    bool formUsable() const;
    // Looked up by name at each call, so no reference is kept; the form must have been loaded,
    // which the constructor does.
    fake::FakeWindow& form() { return platform_.window(kForm); }
    fake::FakeRichTextBox& box() { return form().richTextBox(kDocument); }

    // Declared before the windows made from it: members are destroyed in reverse order, so window_
    // goes first, then main_, then the platform.
    fake::FakePlatform platform_;
    std::unique_ptr<platform::MainWindow> main_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::contract
