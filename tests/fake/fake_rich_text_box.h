// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake/fake_text_box.h"
#include "platform/rich_text_box.h"

namespace kestrelle::fake {

// The document control. It journals the program's calls ("RTFPrint.RichTextBox1.SelText = x")
// and lets a test act as the user, raising the control's events as the real one does:
// SelChange whenever the selection or the caret moves, by the user or the program, and not
// when it stays where it was; Change only for the user's edits, one for each key typed;
// MouseUp when a mouse button is released over it. It reads no rich
// text: whatever TextRTF is given is shown as its text, every line end as "\n". Positions and
// lengths count characters, not bytes. Bytes kept from a file (text::TextForm) stay in Text()
// as the characters that stand for them and are selected as U+FFFD, as they show on the real
// control. As a plain text box (FakeWindow::textBox) it gives and
// takes the whole text.
class FakeRichTextBox : public FakeTextBox, public platform::RichTextBox {
public:
    // `usable` tells whether the user can reach the control (its window shown and enabled).
    FakeRichTextBox(const platform::ControlSpec& design, std::string path, Journal& journal,
                    std::function<bool()> usable);

    // The program's side.
    void setText(const std::string& text) override;
    services::SecretText Text() const override { return services::SecretText(text_); }
    platform::ShowOutcome showDocument(const text::DecodedDocument& document) override;
    std::string SelText() const override;
    void setSelText(const std::string& text) override;
    long SelLength() const override { return selLength_; }
    void setSelFontName(const std::string& name) override;
    void setSelFontSize(double points) override;
    void setPlainTextFont(const std::string& name, double points) override;
    services::SecretText plainTextFile() const override;
    void Move(const platform::TwipRect& place) override;
    bool canUndo() const override { return !undoStack_.empty(); }
    bool canRedo() const override { return !redoStack_.empty(); }
    void undo() override;
    void redo() override;
    void editAsOneStep(const std::function<void()>& edits) override;
    bool isModified() const override { return revision_ != savedRevision_; }
    void markUnmodified() override { savedRevision_ = revision_; }
    void selectAll() override;
    platform::FindResult find(const std::string& text,
                              const platform::FindOptions& options) override;
    platform::FindResult replace(const std::string& text, const std::string& replacement,
                                 const platform::FindOptions& options) override;
    long replaceAll(const std::string& text, const std::string& replacement,
                    const platform::FindOptions& options) override;
    std::optional<platform::MatchesInLines> findMatches(const std::string& text,
                                                        const platform::FindOptions& options,
                                                        long firstLine, long characters,
                                                        long limit) const override;
    void highlightMatches(const std::string& text, const platform::FindOptions& options) override;
    long lineCount() const override;
    platform::CaretPlace caretPlace() const override;
    void goToLine(long line) override;
    void setCaretPlace(const platform::CaretPlace& place) override;
    long topLine() const override { return topLine_; }
    void setTopLine(long line) override { topLine_ = std::clamp(line, 1L, lineCount()); }
    void setZoom(int percent) override;
    void setWrapMode(platform::WrapMode mode) override { wrapMode_ = mode; }
    void setLineNumbersShown(bool shown) override { lineNumbersShown_ = shown; }
    void setSecret(bool secret) override { secret_ = secret; }
    std::unique_ptr<platform::DocumentContent> swapContent(
        std::unique_ptr<platform::DocumentContent> next) override;

    // What the user does; each throws std::logic_error when the control cannot be reached.
    // Selects all and types `typed` (as the plain text box's user does).
    void type(std::string_view typed) override;
    // Types at the caret, over the selection, one key for each character.
    void typeAtCaret(std::string_view typed);
    void select(long start, long length);  // by keyboard or mouse
    void releaseMouseButton();
    void drop(std::string_view text);        // text dragged in from another program, at the caret
    void dropFile(const std::string& path);  // a file dragged in from a file manager
    void wheelWithCtrl(int notches);         // positive: away from the user
    // Cancels the next document shown, as the user may a long one: the control is then empty.
    void cancelNextShow() { cancelNextShow_ = true; }
    // The next rich text shown is too tall for the rich view, and shows as its plain text.
    void showNextRichTextAsPlain() { nextRichTextAsPlain_ = true; }
    // The control's own undo and redo keys, as when the menu leaves them to it.
    bool userUndo();  // false when there is nothing to undo
    bool userRedo();  // false when there is nothing undone to redo

    // What the user sees.
    long selStart() const { return selStart_; }
    std::string selFontName() const { return selFontName_; }
    double selFontSize() const { return selFontSize_; }
    const std::string& plainTextFont() const { return plainTextFont_; }  // "Courier New 10"
    const platform::TwipRect& place() const { return place_; }
    const std::string& path() const { return path_; }
    int zoom() const { return zoom_; }
    platform::WrapMode wrapMode() const { return wrapMode_; }
    bool lineNumbersShown() const { return lineNumbersShown_; }
    bool secret() const { return secret_; }
    // The matches marked: every line shows, as on a screen that is tall enough.
    std::vector<platform::TextMatch> highlightedMatches() const;
    // The text whose matches are marked, whatever the content.
    const std::string& highlightedText() const { return highlightedText_; }

    // A content with its selection, as the history keeps it.
    struct State {
        std::string content;
        long selStart = 0;
        long selLength = 0;
        int revision = 0;
    };

private:
    struct Match {
        long start;
        long length;
    };

    void requireUsable(std::string_view action) const;
    void replaceSelection(std::string_view text);
    void userEdit(std::string_view text);
    void edited(std::string_view text);
    State state() const { return {text_, selStart_, selLength_, revision_}; }
    // A new content, which its history starts from as its saved point.
    void startHistory();
    // An edit pushed onto the history: a content no undo step had before.
    void newRevision() { revision_ = ++lastRevision_; }
    bool restore(std::vector<State>& from, std::vector<State>& to);
    void record(const std::string& line);
    void raise(const std::function<void()>& handler);
    void raiseSelChangeIfMoved(const State& before);
    // Every match of `text` as Qt's search finds them, in order: within a line, compared
    // byte for byte but for the case of ASCII letters, any other byte taken as a letter.
    std::vector<Match> matches(std::string_view text, const platform::FindOptions& options) const;
    // The matches of a regular expression (ECMAScript's syntax, which shares PCRE's usual
    // part), none of them empty; none when the text is no regular expression.
    std::optional<std::vector<Match>> expressionMatches(std::string_view text,
                                                        const platform::FindOptions& options) const;
    void selectMatch(const Match& match);
    // The matches that one Find Next after another selects: none overlaps the one before.
    std::optional<std::vector<Match>> successiveMatches(std::string_view text,
                                                        const platform::FindOptions& options) const;

    std::function<bool()> usable_;
    long selStart_ = 0;
    long selLength_ = 0;
    std::string selFontName_;
    double selFontSize_ = 0;
    std::string plainTextFont_;
    platform::TwipRect place_;
    std::vector<State> undoStack_;
    std::vector<State> redoStack_;
    bool cancelNextShow_ = false;
    bool nextRichTextAsPlain_ = false;
    bool keptBytes_ = false;  // the shown file kept bytes, which a selection gives as U+FFFD
    int oneStepDepth_ = 0;
    bool oneStepRecorded_ = false;
    int zoom_ = 100;
    platform::WrapMode wrapMode_ = platform::WrapMode::WindowWidth;
    bool lineNumbersShown_ = false;
    long topLine_ = 1;  // a new content shows from its top
    bool secret_ = false;
    std::string highlightedText_;
    platform::FindOptions highlightOptions_;
    // The content's place in its history, as Qt's document marks its saved point.
    int revision_ = 0;
    int lastRevision_ = 0;
    int savedRevision_ = 0;
};

}  // namespace kestrelle::fake
