// SPDX-License-Identifier: MIT
#include "fake/fake_main_window.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace kestrelle::fake {

namespace {

// Plays the main window in memory: it holds the state the program sets and runs the design's
// handlers when a test acts as the user. Menus, shortcuts and buttons are looked up in the design
// given at construction, while their enabled and checked flags are kept apart and filled from it
// once. Find bar actions first pass requireFindBar, then update the request, then raise the event,
// so a handler already reads the new state. Calls such as show, close and setStatusText also write
// to the caller's journal, which keeps their order.
void collectMenus(const std::vector<platform::MenuSpec>& menus,
                  std::map<std::string, bool, std::less<>>& enabled,
                  std::map<std::string, bool, std::less<>>& checked) {
    for (const platform::MenuSpec& menu : menus) {
        enabled.emplace(menu.name, true);
        if (menu.checkable) checked.emplace(menu.name, false);
        collectMenus(menu.entries, enabled, checked);
    }
}

// Searches depth first, a menu before its entries, so the first of a repeated name wins, the same
// one whose enabled flag collectMenus keeps. The pointer leads into the design's own vectors.
const platform::MenuSpec* findMenu(const std::vector<platform::MenuSpec>& menus,
                                   std::string_view name) {
    for (const platform::MenuSpec& menu : menus) {
        if (menu.name == name) return &menu;
        if (const platform::MenuSpec* entry = findMenu(menu.entries, name)) return entry;
    }
    return nullptr;
}

const platform::MenuSpec* findShortcut(const std::vector<platform::MenuSpec>& menus,
                                       std::string_view shortcut) {
    for (const platform::MenuSpec& menu : menus) {
        // Entries without a shortcut hold an empty one; without this check an empty search would
        // match the first of them.
        if (!shortcut.empty() && menu.shortcut == shortcut) return &menu;
        if (const platform::MenuSpec* entry = findShortcut(menu.entries, shortcut)) return entry;
    }
    return nullptr;
}

}  // namespace

void PrintTo(const StatusText& status, std::ostream* out) {
    *out << '"' << status.text << '"' << (status.refreshed ? " refreshed" : " not refreshed");
}

// buttonEnabled_ takes its size from design_, not from the parameter, which has been moved from by
// then. This works because design_ is declared first in the class; keep that order.
FakeMainWindow::FakeMainWindow(platform::MainWindowSpec design, Journal& journal)
    : design_(std::move(design)), journal_(journal), buttonEnabled_(design_.buttons.size(), true) {
    collectMenus(design_.menus, menuEnabled_, menuChecked_);
    journal_.push_back("load frmMain");
}

void FakeMainWindow::show() {
    journal_.push_back("show frmMain");
    shown_ = true;
}

void FakeMainWindow::setMousePointer(platform::MousePointer pointer) {
    journal_.push_back(pointer == platform::MousePointer::Hourglass ? "pointer frmMain hourglass"
                                                                    : "pointer frmMain default");
    pointer_ = pointer;
}

bool FakeMainWindow::menuEnabled(std::string_view name) const {
    const auto entry = menuEnabled_.find(name);
    if (entry == menuEnabled_.end()) throw std::logic_error("no menu " + std::string(name));
    return entry->second;
}

void FakeMainWindow::setMenuEnabled(std::string_view name, bool enabled) {
    const auto entry = menuEnabled_.find(name);
    if (entry == menuEnabled_.end()) throw std::logic_error("no menu " + std::string(name));
    entry->second = enabled;
    // Counts calls, not changes: setting a state that already holds adds one too, while an unknown
    // name throws before it gets here. Buttons add to the same total.
    ++enabledStatesTold_;
}

bool FakeMainWindow::menuChecked(std::string_view name) const {
    const auto entry = menuChecked_.find(name);
    if (entry == menuChecked_.end())
        throw std::logic_error("no checkable menu " + std::string(name));
    return entry->second;
}

void FakeMainWindow::setMenuChecked(std::string_view name, bool checked) {
    const auto entry = menuChecked_.find(name);
    if (entry == menuChecked_.end())
        throw std::logic_error("no checkable menu " + std::string(name));
    entry->second = checked;
}

// A button's place in the design; separators have no key, so no key finds them.
std::size_t FakeMainWindow::button(std::string_view key) const {
    for (std::size_t place = 0; place < design_.buttons.size(); ++place) {
        if (!key.empty() && design_.buttons[place].key == key) return place;
    }
    throw std::out_of_range("no toolbar button " + std::string(key));
}

bool FakeMainWindow::buttonEnabled(std::string_view key) const {
    // buttonEnabled_ runs parallel to design_.buttons, separators included, so a place in one is
    // valid in the other.
    return buttonEnabled_[button(key)];
}

void FakeMainWindow::setButtonEnabled(std::string_view key, bool enabled) {
    buttonEnabled_[button(key)] = enabled;
    ++enabledStatesTold_;
}

std::string FakeMainWindow::statusText() const {
    return statusTexts_.empty() ? std::string() : statusTexts_.back().text;
}

void FakeMainWindow::setStatusText(const std::string& text) {
    journal_.push_back("status " + text);
    statusTexts_.push_back({text, false});
}

void FakeMainWindow::refreshStatusBar() {
    journal_.push_back("refresh");
    // Marks only the latest text. After setting A, setting B and refreshing, A stays not refreshed
    // and B is refreshed.
    if (!statusTexts_.empty()) statusTexts_.back().refreshed = true;
}

const platform::MenuSpec& FakeMainWindow::menu(std::string_view name) const {
    const platform::MenuSpec* found = findMenu(design_.menus, name);
    if (found == nullptr) throw std::logic_error("no menu " + std::string(name));
    return *found;
}

// choose does not open the parent menu first, so a test whose entries are updated on opening has
// to call this before it.
void FakeMainWindow::openMenu(std::string_view name) {
    const platform::MenuSpec& opened = menu(name);
    if (opened.click) opened.click();
}

bool FakeMainWindow::choose(std::string_view name) {
    const platform::MenuSpec& entry = menu(name);
    // An unknown name has already thrown in menu(), so false means disabled. An enabled entry
    // without a click handler still gives true.
    if (!menuEnabled(name)) return false;
    if (entry.click) entry.click();
    return true;
}

bool FakeMainWindow::press(std::string_view shortcut) {
    const platform::MenuSpec* entry = findShortcut(design_.menus, shortcut);
    if (entry == nullptr) throw std::logic_error("no shortcut " + std::string(shortcut));
    return choose(entry->name);
}

bool FakeMainWindow::clickButton(std::string_view key) {
    const std::size_t place = button(key);
    if (!buttonEnabled_[place]) return false;
    design_.buttonClick(design_.buttons[place].key);
    return true;
}

void FakeMainWindow::setMenuList(std::string_view menu, const std::vector<std::string>& captions,
                                 std::function<void(std::size_t)> chosen) {
    // The parameter hides the method of the same name, hence this->. An unknown menu throws inside
    // the call, one that is no list throws here.
    if (!this->menu(menu).list) throw std::logic_error(std::string(menu) + " is not a list");
    lists_.insert_or_assign(std::string(menu), MenuList{captions, std::move(chosen)});
}

std::vector<std::string> FakeMainWindow::menuList(std::string_view menu) const {
    const auto found = lists_.find(menu);
    return found == lists_.end() ? std::vector<std::string>{} : found->second.captions;
}

bool FakeMainWindow::chooseFromList(std::string_view menu, std::size_t place) {
    const auto found = lists_.find(menu);
    // Covers a menu whose list was never set as well as a place past its end.
    if (found == lists_.end() || place >= found->second.captions.size()) return false;
    // The list may be replaced while its entry runs.
    const std::function<void(std::size_t)> chosen = found->second.chosen;
    chosen(place);
    return true;
}

void FakeMainWindow::dropFile(const std::string& path) {
    if (design_.fileDropped) design_.fileDropped(path);
}

bool FakeMainWindow::close() {
    journal_.push_back("close frmMain");
    // A design without a closed handler lets the window close. The answer is all that is given;
    // shown_ keeps its value.
    return !design_.closed || design_.closed();
}

void FakeMainWindow::showFindBar(bool replacing, const std::string& text) {
    journal_.push_back(replacing ? "find bar replacing" : "find bar");
    findBarShown_ = true;
    replacing_ = replacing;
    // An empty text leaves the box as it was: showing the bar with "" after a search for "cat"
    // still has "cat". No change event is raised.
    if (!text.empty()) findRequest_.text = text;
}

void FakeMainWindow::setDocumentTabs(const std::vector<platform::DocumentTab>& tabs,
                                     std::size_t active) {
    tabs_ = tabs;
    activeTab_ = active;
}

void FakeMainWindow::clickTab(std::size_t place) {
    if (place >= tabs_.size()) throw std::logic_error("no tab at " + std::to_string(place));
    // As the real tab bar: a click on the tab shown changes nothing.
    if (place != activeTab_ && design_.documentChosen) design_.documentChosen(place);
}

void FakeMainWindow::closeTab(std::size_t place) {
    if (place >= tabs_.size()) throw std::logic_error("no tab at " + std::to_string(place));
    // Only asks. The tab stays in tabs_ until the program calls setDocumentTabs with a new list.
    if (design_.documentCloseAsked) design_.documentCloseAsked(place);
}

void FakeMainWindow::clickNotice(std::string_view button) {
    if (!notice_) throw std::logic_error("no notice shows");
    // A copy, because the reset below destroys the notice along with its buttons and handler.
    const platform::NoticeSpec shown = *notice_;
    const auto place = std::find(shown.buttons.begin(), shown.buttons.end(), button);
    if (place == shown.buttons.end())
        throw std::logic_error("no notice button " + std::string(button));
    // Hidden before the handler runs, so that a new notice shown by the handler stays up.
    notice_.reset();
    // The handler gets the button's place, counted from 0: for buttons Yes and No, pressing No
    // gives 1.
    if (shown.chosen) shown.chosen(static_cast<std::size_t>(place - shown.buttons.begin()));
}

// Clears the texts and the count but keeps the search options, and neither writes to the journal
// nor raises closed.
void FakeMainWindow::forgetFindBar() {
    findBarShown_ = false;
    findRequest_.text.clear();
    findRequest_.replacement.clear();
    findCount_.clear();
}

void FakeMainWindow::requireFindBar(std::string_view action, bool replaceBox) const {
    if (!findBarShown_ || (replaceBox && !replacing_)) {
        throw std::logic_error(std::string(action) + ": the find bar does not show it");
    }
}

// The member pointer picks which of the bar's events to run. The handler is copied before the
// call, and an event the design leaves empty is skipped.
void FakeMainWindow::raise(const std::function<void()> platform::FindBarSpec::*event) {
    const std::function<void()> handler = design_.findBar.*event;
    if (handler) handler();
}

void FakeMainWindow::typeInFindBox(std::string_view text) {
    requireFindBar("type in the find box");
    findRequest_.text = text;
    raise(&platform::FindBarSpec::change);
}

void FakeMainWindow::setMatchCase(bool on) {
    requireFindBar("click Match case");
    // Setting an option to the value it has raises nothing, whereas typing in the find box raises
    // change even for the same text.
    if (findRequest_.matchCase == on) return;
    findRequest_.matchCase = on;
    raise(&platform::FindBarSpec::change);
}

void FakeMainWindow::setWholeWords(bool on) {
    requireFindBar("click Whole words");
    if (findRequest_.wholeWords == on) return;
    findRequest_.wholeWords = on;
    raise(&platform::FindBarSpec::change);
}

void FakeMainWindow::setRegularExpression(bool on) {
    requireFindBar("click Regular expression");
    if (findRequest_.regularExpression == on) return;
    findRequest_.regularExpression = on;
    raise(&platform::FindBarSpec::change);
}

void FakeMainWindow::typeInReplaceBox(std::string_view text) {
    requireFindBar("type in the replace box", true);
    // No event follows; the program finds the replacement in findRequest when it needs it.
    findRequest_.replacement = text;
}

void FakeMainWindow::pressEnterInFindBox(bool shift) {
    requireFindBar("press Enter in the find box");
    raise(shift ? &platform::FindBarSpec::findPrevious : &platform::FindBarSpec::findNext);
}

void FakeMainWindow::pressEnterInReplaceBox() {
    requireFindBar("press Enter in the replace box", true);
    raise(&platform::FindBarSpec::replace);
}

void FakeMainWindow::clickReplaceAll() {
    requireFindBar("click Replace All", true);
    raise(&platform::FindBarSpec::replaceAll);
}

void FakeMainWindow::pressEscapeInFindBar() {
    requireFindBar("press Escape in the find bar");
    journal_.push_back("find bar hidden");
    findBarShown_ = false;
    // Raised after the flag is cleared, so the handler sees the bar as hidden. The find and
    // replace texts remain, unlike after forgetFindBar.
    raise(&platform::FindBarSpec::closed);
}

}  // namespace kestrelle::fake
