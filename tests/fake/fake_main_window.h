// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake/journal.h"
#include "platform/main_window.h"

namespace kestrelle::fake {

struct StatusText {
    std::string text;
    bool refreshed = false;  // the status bar was repainted before the next change
    bool operator==(const StatusText&) const = default;
};
void PrintTo(const StatusText& status, std::ostream* out);

class FakeMainWindow : public platform::MainWindow {
public:
    FakeMainWindow(platform::MainWindowSpec design, Journal& journal);

    void show() override;
    void bringToFront() override { ++broughtToFront_; }
    int timesBroughtToFront() const { return broughtToFront_; }
    std::string caption() const override { return caption_; }
    void setCaption(const std::string& caption) override { caption_ = caption; }
    platform::MousePointer mousePointer() const override { return pointer_; }
    void setMousePointer(platform::MousePointer pointer) override;
    platform::TwipSize scaleSize() const override { return documentArea; }
    bool menuEnabled(std::string_view name) const override;
    void setMenuEnabled(std::string_view name, bool enabled) override;
    bool menuChecked(std::string_view name) const override;
    void setMenuChecked(std::string_view name, bool checked) override;
    bool buttonEnabled(std::string_view key) const override;
    // How many times an entry or a button was told to be on or off, since the window was made.
    std::size_t enabledStatesTold() const { return enabledStatesTold_; }
    void setButtonEnabled(std::string_view key, bool enabled) override;
    std::string statusText() const override;
    void setStatusText(const std::string& text) override;
    void refreshStatusBar() override;
    void setMenuList(std::string_view menu, const std::vector<std::string>& captions,
                     std::function<void(std::size_t)> chosen) override;
    std::string positionText() const override { return positionText_; }
    void setPositionText(const std::string& text) override { positionText_ = text; }
    std::string formText() const override { return formText_; }
    void setFormText(const std::string& text) override { formText_ = text; }
    std::string warningText() const override { return warningText_; }
    void setWarningText(const std::string& text) override { warningText_ = text; }
    void showFindBar(bool replacing, const std::string& text) override;
    bool findBarShown() const override { return findBarShown_; }
    void forgetFindBar() override;
    platform::FindRequest findRequest() const override { return findRequest_; }
    std::string findCount() const override { return findCount_; }
    void setFindCount(const std::string& text) override { findCount_ = text; }
    void setDocumentTabs(const std::vector<platform::DocumentTab>& tabs,
                         std::size_t active) override;
    void showNotice(const platform::NoticeSpec& notice) override { notice_ = notice; }
    void hideNotice() override { notice_.reset(); }
    std::string noticeText() const override { return notice_ ? notice_->text : std::string(); }
    // The notice's button of that caption pressed; throws std::logic_error when none shows it.
    void clickNotice(std::string_view button);
    std::vector<platform::DocumentTab> documentTabs() const override { return tabs_; }
    std::size_t activeDocumentTab() const override { return activeTab_; }

    // What the user does. A disabled entry or button does nothing and gives false.
    void openMenu(std::string_view name);   // a top-level menu
    bool choose(std::string_view name);     // a menu entry
    bool press(std::string_view shortcut);  // "F2", "Ctrl+N"
    bool clickButton(std::string_view key);
    // The entry at that place of a list set by setMenuList; false when there is none.
    bool chooseFromList(std::string_view menu, std::size_t place);
    bool close();                            // the close box; false when the program refused
    void dropFile(const std::string& path);  // from a file manager, beside the document
    // In the find bar; each throws std::logic_error while the bar is hidden, and the replace
    // box's while it shows no replace box. The find box and its options raise the bar's Change.
    void typeInFindBox(std::string_view text);  // over the box's text
    void setMatchCase(bool on);
    void setWholeWords(bool on);
    void setRegularExpression(bool on);
    void typeInReplaceBox(std::string_view text);
    void pressEnterInFindBox(bool shift = false);
    void pressEnterInReplaceBox();
    void clickReplaceAll();
    void pressEscapeInFindBar();
    // A document's tab clicked, or its close button (or a middle click on it); each throws
    // std::logic_error when there is no tab at that place.
    void clickTab(std::size_t place);
    void closeTab(std::size_t place);

    // What the user sees.
    bool shown() const { return shown_; }
    const platform::MainWindowSpec& design() const { return design_; }
    const platform::MenuSpec& menu(std::string_view name) const;
    const std::vector<StatusText>& statusTexts() const { return statusTexts_; }
    // The captions of a list set by setMenuList; empty before any.
    std::vector<std::string> menuList(std::string_view menu) const;
    bool findBarReplacing() const { return findBarShown_ && replacing_; }

    platform::TwipSize documentArea{19200, 10800};  // what scaleSize() gives

private:
    std::size_t button(std::string_view key) const;
    void requireFindBar(std::string_view action, bool replaceBox = false) const;
    void raise(const std::function<void()> platform::FindBarSpec::*event);

    struct MenuList {
        std::vector<std::string> captions;
        std::function<void(std::size_t)> chosen;
    };

    platform::MainWindowSpec design_;
    std::map<std::string, MenuList, std::less<>> lists_;
    Journal& journal_;
    bool shown_ = false;
    std::string caption_;
    platform::MousePointer pointer_ = platform::MousePointer::Default;
    std::map<std::string, bool, std::less<>> menuEnabled_;
    std::map<std::string, bool, std::less<>> menuChecked_;  // the checkable entries
    std::vector<bool> buttonEnabled_;
    std::size_t enabledStatesTold_ = 0;
    std::vector<StatusText> statusTexts_;
    std::string positionText_;
    std::string formText_;
    std::string warningText_;
    int broughtToFront_ = 0;
    bool findBarShown_ = false;
    bool replacing_ = false;
    platform::FindRequest findRequest_;
    std::string findCount_;
    std::vector<platform::DocumentTab> tabs_;
    std::optional<platform::NoticeSpec> notice_;
    std::size_t activeTab_ = 0;
};

}  // namespace kestrelle::fake
