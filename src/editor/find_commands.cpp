// SPDX-License-Identifier: MIT
// The commands that find, replace and go to a line, and those of the View menu.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "dialogs/ready_text.h"
#include "editor/frmMain.h"

namespace kestrelle::editor {

namespace {

// A selection longer than this is no text that the user means to find.
constexpr long kLongestTextToFind = 200;

// The sizes of the text on the screen, in percent, as Zoom In and Zoom Out step through them.
constexpr int kZoomSteps[] = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
// Also one of kZoomSteps, so from here the commands step to 110 and to 90.
constexpr int kNormalSize = 100;

// What a search says in the status bar.
constexpr std::string_view kCannotFind = "Cannot find \"";
// forgetFindMessage() recognises this text as a whole, and the two that quote the search text by
// their beginnings.
constexpr std::string_view kSearchWrapped = "Search wrapped";
constexpr std::string_view kNoExpression = "Not a regular expression: \"";

}  // namespace

void frmMain::mnuEditFind_Click() {
    showFindBar(false);
}

void frmMain::mnuEditReplace_Click() {
    showFindBar(true);
}

void frmMain::showFindBar(bool replacing) {
    platform::RichTextBox& box = document_.RichTextBox1();
    std::string selected;
    // The length is tested before the text is fetched, so a huge selection is never copied just to
    // be turned down. 200 characters still pass, 201 do not, and a selection that spans lines is
    // dropped below.
    if (box.SelLength() > 0 && box.SelLength() <= kLongestTextToFind) {
        selected = box.SelText();
        if (selected.find('\n') != std::string::npos) selected.clear();
    }
    window_->showFindBar(replacing, selected);
    // Read back from the bar, as `selected` may be empty while the bar has a text of its own. This
    // has to follow showFindBar(): the count takes any text as empty while the bar is not shown.
    const platform::FindRequest request = window_->findRequest();
    findCount_.follow(request.text, findOptions(request));
}

void frmMain::mnuEditFindNext_Click() {
    findText(false, false);
}

void frmMain::mnuEditFindPrevious_Click() {
    findText(true, false);
}

void frmMain::FindBar_Change() {
    // Searching from the selection's start lets a match grow as the user types: after "ca" is
    // found, "cat" can be found at the same place instead of further on.
    findText(false, true);
}

void frmMain::FindBar_FindNext() {
    mnuEditFindNext_Click();
}

void frmMain::FindBar_FindPrevious() {
    mnuEditFindPrevious_Click();
}

platform::FindOptions frmMain::findOptions(const platform::FindRequest& request) const {
    // The direction and the starting point keep their defaults here; findText() sets them for its
    // own search.
    return {.matchCase = request.matchCase,
            .wholeWords = request.wholeWords,
            .regularExpression = request.regularExpression};
}

void frmMain::findText(bool backward, bool fromSelectionStart) {
    const platform::FindRequest request = window_->findRequest();
    if (request.text.empty()) {
        // Cleared before the bar is shown, because showFindBar() may start a new count from the
        // selected text, which a later clear would throw away.
        findCount_.clear();
        // Typing the text away leaves the selection where the search had it.
        if (!fromSelectionStart) showFindBar(false);
        window_->setStatusText(dialogs::kReadyText);
        return;
    }
    platform::FindOptions options = findOptions(request);
    options.backward = backward;
    options.fromSelectionStart = fromSelectionStart;
    const platform::FindResult result = document_.RichTextBox1().find(request.text, options);
    showFindResult(request.text, result);
    // A search given up for a newer one leaves the count to that one.
    if (result != platform::FindResult::Cancelled) findCount_.follow(request.text, options);
}

void frmMain::showFindResult(const std::string& text, platform::FindResult result) {
    switch (result) {
        case platform::FindResult::Found:
            window_->setStatusText(dialogs::kReadyText);
            break;
        case platform::FindResult::FoundAfterWrapping:
            window_->setStatusText(std::string(kSearchWrapped));
            break;
        case platform::FindResult::NotFound:
            window_->setStatusText(std::string(kCannotFind) + text + "\"");
            break;
        case platform::FindResult::InvalidExpression:
            window_->setStatusText(std::string(kNoExpression) + text + "\"");
            break;
        case platform::FindResult::Cancelled:
            // The status bar is left alone, so that a search given up does not write over what the
            // newer one says.
            break;
    }
}

void frmMain::FindBar_Closed() {
    // Clearing the count afterwards also gives the box an empty text to highlight and stops the
    // timer of a count still under way.
    forgetFindMessage();
    findCount_.clear();
}

void frmMain::searchedTextChanged() {
    // A message such as "Cannot find" may no longer be true of the changed text, and the matches
    // counted may have moved.
    forgetFindMessage();
    findCount_.documentChanged();
}

void frmMain::documentSelectionMoved() {
    findCount_.selectionMoved();
}

void frmMain::forgetFindMessage() {
    // Other messages, such as "Zoom 110%" or "Replaced 3 occurrences", are left standing. A find
    // message with different wording has to be added to this test, or it stays after the bar is
    // closed.
    const std::string status = window_->statusText();
    if (status.starts_with(kCannotFind) || status.starts_with(kNoExpression) ||
        status == kSearchWrapped) {
        window_->setStatusText(dialogs::kReadyText);
    }
}

void frmMain::FindBar_Replace() {
    const platform::FindRequest request = window_->findRequest();
    if (request.text.empty()) return;
    platform::RichTextBox& box = document_.RichTextBox1();
    const platform::FindResult result =
        box.replace(request.text, request.replacement, findOptions(request));
    document_.editedByCommand();
    // Told in the words of a search, so a text that is not there gives "Cannot find" here too.
    showFindResult(request.text, result);
}

void frmMain::FindBar_ReplaceAll() {
    const platform::FindRequest request = window_->findRequest();
    if (request.text.empty()) return;
    const long replaced = document_.RichTextBox1().replaceAll(request.text, request.replacement,
                                                              findOptions(request));
    // With nothing replaced the document is not reported as edited.
    if (replaced == 0) {
        showFindResult(request.text, platform::FindResult::NotFound);
        return;
    }
    document_.editedByCommand();
    window_->setStatusText("Replaced " + std::to_string(replaced) +
                           (replaced == 1 ? " occurrence" : " occurrences"));
}

// The number window takes no line outside the document: its prompt says which lines there are.
void frmMain::mnuEditGoToLine_Click() {
    platform::RichTextBox& box = document_.RichTextBox1();
    const long lines = box.lineCount();
    const std::optional<long> line = platform_.askNumber({
        .caption = "Go to Line",
        .prompt = "Line number (1 - " + std::to_string(lines) + "):",
        .value = box.caretPlace().line,
        .minimum = 1,
        .maximum = lines,
    });
    // Without a number from the window the caret stays where it is.
    if (line) box.goToLine(*line);
}

void frmMain::mnuViewZoomIn_Click() {
    // The first step above the present zoom: 110 from 100, 125 from 120. At 300 there is none and
    // nothing happens. Both searches need kZoomSteps in ascending order.
    const auto* larger = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
    if (larger != std::end(kZoomSteps)) zoomTo(*larger);
}

void frmMain::mnuViewZoomOut_Click() {
    // This finds the first step that is not below the present zoom, so the one before it is the
    // next smaller: from 100 it finds 100 and goes to 90, from 120 it finds 125 and goes to 110.
    // At 50 there is no step before it, and std::prev must not be reached.
    const auto* smaller = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_);
    if (smaller != std::begin(kZoomSteps)) zoomTo(*std::prev(smaller));
}

void frmMain::mnuViewNormalSize_Click() {
    zoomTo(kNormalSize);
}

void frmMain::zoomTo(int percent) {
    // Kept together with the box's own zoom, since the next step is reckoned from zoom_.
    zoom_ = percent;
    document_.RichTextBox1().setZoom(percent);
    window_->setStatusText("Zoom " + std::to_string(percent) + "%");
}

}  // namespace kestrelle::editor
