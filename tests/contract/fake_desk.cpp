// SPDX-License-Identifier: MIT
#include "fake_desk.h"

#include <gtest/gtest.h>

namespace kestrelle::contract {

// The base class is built first, so events exists before either design captures it. Both windows
// come from platform_, which is declared before them and therefore outlives them.
FakeDesk::FakeDesk() {
    main_ = platform_.loadMainWindow(mainWindowDesign());
    window_ = platform_.loadWindow(formDesign());
}

// The scripted platform refuses what the user could not do, to tell the test; on the desk, as
// on a real desktop, it is nothing done.
bool FakeDesk::formUsable() const {
    return window_->visible() && window_->enabled();
}

void FakeDesk::show() {
    main_->show();
    window_->show();
}

void FakeDesk::type(std::string_view typed) {
    if (!formUsable()) return;
    // This is the one action that calls userActs() itself; the test of the last input time acts
    // through type().
    platform_.userActs();
    box().typeAtCaret(typed);
}

void FakeDesk::select(long start, long length) {
    if (formUsable()) box().select(start, length);
}

void FakeDesk::rightClick() {
    // Only the release is played, as the release is what the document's mouseUp counts.
    if (formUsable()) box().releaseMouseButton();
}

void FakeDesk::typeIntoTextBox(std::string_view typed) {
    if (formUsable()) form().type(kTextBox, typed);
}

void FakeDesk::enterInTextBox() {
    if (formUsable()) form().pressEnter(kTextBox);
}

void FakeDesk::clickListLine(std::size_t place) {
    if (formUsable()) form().select(kList, place);
}

void FakeDesk::clickButton() {
    if (formUsable()) form().click(kButton);
}

void FakeDesk::clickCheckBox() {
    if (formUsable()) form().click(kCheckBox);
}

void FakeDesk::clickToolButton(const std::string& key) {
    // formUsable() is not asked here: the toolbar, the tabs and the find bar belong to the main
    // window. With the form disabled, a click on Copy must still be counted.
    platform_.mainWindow().clickButton(key);
}

void FakeDesk::clickTab(std::size_t place) {
    platform_.mainWindow().clickTab(place);
}

void FakeDesk::closeTab(std::size_t place) {
    platform_.mainWindow().closeTab(place);
}

void FakeDesk::escapeInFindBar() {
    platform_.mainWindow().pressEscapeInFindBar();
}

void FakeDesk::willCancelFileDialog() {
    platform_.willCancelFileDialog();
}

void FakeDesk::willCancelProgramWait() {
    platform_.willCancelProgramWait();
}

void FakeDesk::willChooseFile(const std::string& path, std::size_t filter) {
    // Filter and path are both handed over before the dialog is shown, since the call that shows
    // it returns only with the answer.
    platform_.willSelectFilter(filter);
    platform_.willChooseFile(path);
}

void FakeDesk::willChooseFiles(const std::vector<std::string>& paths) {
    platform_.willChooseFiles(paths);
}

void FakeDesk::willAnswerUnsaved(platform::UnsavedChoice choice,
                                 const std::vector<std::size_t>& unticked) {
    platform_.willAnswerUnsaved(choice, unticked);
}

void FakeDesk::clipboardHoldsPicture() {
    platform_.clipboard.clear();  // the scripted clipboard holds text only
}

// The scripted clock moves on a millisecond at a time, so that no timer is passed unnoticed.
void FakeDesk::sendEndSignal(platform::EndSignal signal) {
    // A refused signal is recorded as a failure of the test, which then goes on.
    if (!platform_.raiseEndSignal(signal)) ADD_FAILURE() << "the signal would end the program";
}

bool FakeDesk::waitFor(const std::function<bool()>& done) {
    // The condition is asked before each millisecond, so one that already holds passes no time.
    // After at most kWaitMs steps it is asked once more, so a condition met in the last
    // millisecond still counts.
    for (int waited = 0; !done() && waited < kWaitMs; ++waited) platform_.passTime(1);
    return done();
}

void FakeDesk::letTimePass(int milliseconds) {
    platform_.passTime(milliseconds);
}

std::vector<platform::TextMatch> FakeDesk::highlightedMatches() {
    return box().highlightedMatches();
}

}  // namespace kestrelle::contract
