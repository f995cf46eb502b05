// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/main_window.h"
#include "platform/platform.h"
#include "platform/rich_text_box.h"

namespace kestrelle::editor {

// The find bar's count of the matches in the whole document ("3 of 17"), and the marks on those
// in view. The count starts once typing pauses and goes on a piece of the document at a time
// between the user's keys, so that no document is too long to type beside. It stops past
// kMostCounted, which an ordinary search of a long document may reach and a text that matches
// nearly everywhere reaches at once: the work stays within the document's length.
class FindCount {
public:
    static constexpr int kPauseMs = 200;
    static constexpr long kMostCounted = 10000;
    // About one piece's time apart the keys are handled (bench/find_count).
    static constexpr long kPieceCharacters = 256 * 1024;

    // `window` gives the main window, once it is loaded, and `document` the document control
    // that shows the active document.
    FindCount(platform::Platform& platform, std::function<platform::MainWindow&()> window,
              std::function<platform::RichTextBox&()> document);

    // The find bar's text and options, as they are now: when they are not those counted, or the
    // bar is hidden, the marks follow at once and the count once typing pauses. An empty text
    // counts and marks nothing.
    void follow(const std::string& text, const platform::FindOptions& options);
    // The document's text changed, or another one is shown: counted and marked anew.
    void documentChanged();
    // The selection moved: the count says which match it is.
    void selectionMoved();
    // No count and no marks, until the next follow.
    void clear();

private:
    void start();
    void countPiece();
    void showCount();
    // The place of the match that the selection is, from 1; none when it is no match counted.
    std::optional<long> selectedMatch() const;

    std::function<platform::MainWindow&()> window_;
    std::function<platform::RichTextBox&()> document_;
    std::unique_ptr<platform::Timer> nextPiece_;
    std::string text_;
    platform::FindOptions options_;
    // The matches counted so far, one more than kMostCounted at most.
    std::vector<platform::TextMatch> matches_;
    std::optional<long> nextLine_;  // while the count goes on
    bool counted_ = false;
};

}  // namespace kestrelle::editor
