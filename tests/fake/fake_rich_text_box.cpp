// SPDX-License-Identifier: MIT
#include "fake/fake_rich_text_box.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "fake/characters.h"
#include "text/text_form.h"
#include "text/utf8.h"

namespace kestrelle::fake {

namespace {

// Every line end, CR LF, LF or a lone CR, becomes one "\n", as the control shows it.
std::string withNewlines(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            shown += '\n';
            // The LF of a CR LF pair is skipped, as the CR has already written the line end:
            // "a\r\nb" becomes "a\nb", not two line ends.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

// Each kept-byte character as the character it shows as.
std::string asShown(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        // A step of at least one byte keeps the loop moving even where no sequence length is
        // found.
        const std::size_t length = std::max<std::size_t>(1, text::sequenceLength(text.substr(at)));
        const std::string_view character = text.substr(at, length);
        at += length;
        const char32_t codePoint = text::codePointOf(character);
        if (text::isKeptByte(codePoint)) {
            text::appendUtf8(shown, text::shownKeptByte(codePoint));
        } else {
            shown += character;
        }
    }
    return shown;
}

// Expects line ends as a bare "\n", the form withNewlines leaves: "a\nb" becomes "a\r\nb". A CR
// already standing before the LF would be doubled.
std::string withCrLf(std::string_view text) {
    std::string written;
    for (char c : text) {
        if (c == '\n') written += '\r';
        written += c;
    }
    return written;
}

}  // namespace

// The design's text goes straight into text_, so it is neither journaled nor announced to a
// handler. `usable` is kept and asked anew at each user action, so the answer can change during
// the control's life.
FakeRichTextBox::FakeRichTextBox(const platform::ControlSpec& design, std::string path,
                                 Journal& journal, std::function<bool()> usable)
    : FakeTextBox(design, std::move(path), journal), usable_(std::move(usable)) {
    text_ = withNewlines(design.text);
}

void FakeRichTextBox::record(const std::string& line) {
    journal_.push_back(line);
}

void FakeRichTextBox::raise(const std::function<void()>& handler) {
    if (handler) handler();
}

// The real control tells of a move only: a selection put back where it was raises nothing.
void FakeRichTextBox::raiseSelChangeIfMoved(const State& before) {
    if (selStart_ != before.selStart || selLength_ != before.selLength) raise(design_.selChange);
}

// Guards the members that play the user, such as type, select and drop. Members that the program
// calls, such as setText or find, do not ask.
void FakeRichTextBox::requireUsable(std::string_view action) const {
    if (!usable_()) {
        throw std::logic_error(std::string(action) + ": " + path_ + " is hidden or disabled");
    }
}

// Only changes text and caret; keeping an undo state and raising events is left to the callers.
// Both byte offsets are taken before the text changes. With "abcd" and "bc" selected, inserting
// "X\r\n" gives "aX\nd" with the caret at 3, since the inserted text is counted after its line
// ends are converted.
void FakeRichTextBox::replaceSelection(std::string_view text) {
    const std::size_t from = byteOffset(text_, selStart_);
    const std::size_t to = byteOffset(text_, selStart_ + selLength_);
    const std::string inserted = withNewlines(text);
    text_.replace(from, to - from, inserted);
    selStart_ += characterCount(inserted);
    selLength_ = 0;
}

void FakeRichTextBox::setText(const std::string& text) {
    record("text " + path_ + " = " + text);
    // Taken before anything changes, because raiseSelChangeIfMoved compares it with the selection
    // at the end.
    const State before = state();
    text_ = withNewlines(text);
    keptBytes_ = false;
    selStart_ = selLength_ = 0;
    startHistory();
    raiseSelChangeIfMoved(before);
}

namespace {
// What the fake control holds of a document, out of it.
struct FakeContent final : platform::DocumentContent {
    std::string text;
    long selStart = 0;
    long selLength = 0;
    bool keptBytes = false;
    int revision = 0;
    int savedRevision = 0;
    std::vector<FakeRichTextBox::State> undo;
    std::vector<FakeRichTextBox::State> redo;
};
}  // namespace

std::unique_ptr<platform::DocumentContent> FakeRichTextBox::swapContent(
    std::unique_ptr<platform::DocumentContent> next) {
    record("swap content " + path_);
    const State before = state();
    auto taken = std::make_unique<FakeContent>();
    // The exchange leaves text_ empty, which is what the control shows if `next` brings no
    // content. The undo and redo stacks are emptied in the same way.
    taken->text = std::exchange(text_, {});
    taken->selStart = selStart_;
    taken->selLength = selLength_;
    taken->keptBytes = keptBytes_;
    taken->revision = revision_;
    taken->savedRevision = savedRevision_;
    taken->undo = std::exchange(undoStack_, {});
    taken->redo = std::exchange(redoStack_, {});
    selStart_ = selLength_ = 0;
    keptBytes_ = false;
    topLine_ = 1;
    // A null `next`, or content of another class, makes the cast null, and the control then starts
    // as an empty document with a fresh history.
    if (auto* shown = dynamic_cast<FakeContent*>(next.get())) {
        text_ = std::move(shown->text);
        selStart_ = shown->selStart;
        selLength_ = shown->selLength;
        keptBytes_ = shown->keptBytes;
        // Both revisions travel with the content, so whether a document differs from its saved
        // state survives being swapped out and in again. Calling startHistory here would lose that
        // along with the undo steps.
        revision_ = shown->revision;
        savedRevision_ = shown->savedRevision;
        undoStack_ = std::move(shown->undo);
        redoStack_ = std::move(shown->redo);
    } else {
        startHistory();
    }
    // The comparison is of positions only: two documents with the same selection start and length
    // swap without a selChange, though the text is different.
    raiseSelChangeIfMoved(before);
    return taken;
}

void FakeRichTextBox::startHistory() {
    topLine_ = 1;
    undoStack_.clear();
    redoStack_.clear();
    // A new revision is taken and then marked as the saved one, so the text now held counts as
    // unmodified.
    newRevision();
    savedRevision_ = revision_;
}

// Rich text shows as its plain text, as the real control's Text() gives it.
platform::ShowOutcome FakeRichTextBox::showDocument(const text::DecodedDocument& document) {
    // The request to cancel serves one show: reading it also resets it.
    const bool cancelled = std::exchange(cancelNextShow_, false);
    std::string shown;
    if (document.isRichText()) {
        text::Document read;
        document.readParagraphs(
            [&read](text::Paragraph& paragraph) { read.paragraphs.push_back(paragraph); });
        shown = text::plainText(read);
    } else {
        shown = withNewlines(document.plainText());
    }
    if (cancelled) {
        shown.clear();
    }
    // Set for plain text alone, and it decides whether SelText translates kept bytes. A cancelled
    // show leaves an empty text, so nothing is kept.
    keptBytes_ = !cancelled && !document.isRichText() && text::holdsKeptBytes(document.form());
    record("TextRTF " + path_ + " = " + shown + (cancelled ? " (cancelled)" : ""));
    const State before = state();
    text_ = std::move(shown);
    selStart_ = selLength_ = 0;
    startHistory();  // as the real control forgets its undo steps
    raiseSelChangeIfMoved(before);
    if (cancelled) return platform::ShowOutcome::Cancelled;
    // The exchange stands before the && so that the flag is used up by a plain document too. A
    // cancelled show has returned by now and leaves the flag for the next one.
    const bool asPlain = std::exchange(nextRichTextAsPlain_, false) && document.isRichText();
    return asPlain ? platform::ShowOutcome::ShownAsPlainText : platform::ShowOutcome::Shown;
}

std::string FakeRichTextBox::SelText() const {
    const std::size_t from = byteOffset(text_, selStart_);
    const std::string selected =
        text_.substr(from, byteOffset(text_, selStart_ + selLength_) - from);
    // text_ goes on holding the kept bytes as they were read; only the copy handed out is
    // translated. plainTextFile writes text_ without this step.
    return keptBytes_ ? asShown(selected) : selected;
}

void FakeRichTextBox::setSelText(const std::string& text) {
    record("SelText " + path_ + " = " + text);
    const State before = state();
    // Unlike userEdit, this raises no change event, only selChange if the selection moved.
    edited(text);
    raiseSelChangeIfMoved(before);
}

void FakeRichTextBox::setSelFontName(const std::string& name) {
    record("SelFontName " + path_ + " = " + name);
    selFontName_ = name;
}

void FakeRichTextBox::setPlainTextFont(const std::string& name, double points) {
    std::ostringstream font;
    font << name << ' ' << points;
    plainTextFont_ = font.str();
    record("PlainTextFont " + path_ + " = " + plainTextFont_);
}

void FakeRichTextBox::setSelFontSize(double points) {
    std::ostringstream line;
    line << "SelFontSize " << path_ << " = " << points;
    record(line.str());
    selFontSize_ = points;
}

services::SecretText FakeRichTextBox::plainTextFile() const {
    return services::SecretText(withCrLf(text_));
}

void FakeRichTextBox::Move(const platform::TwipRect& place) {
    std::ostringstream line;
    line << "Move " << path_ << ' ' << place.left << ' ' << place.top << ' ' << place.width << ' '
         << place.height;
    record(line.str());
    place_ = place;
}

// An edit that can be undone; inside editAsOneStep, only the first keeps the state to go back
// to.
void FakeRichTextBox::edited(std::string_view text) {
    // The state is pushed before newRevision, so it carries the revision that restore later brings
    // back. Three setSelText calls inside one editAsOneStep push one state, and a single undo goes
    // back to the text before the first. A new edit also ends what could be redone.
    if (oneStepDepth_ == 0 || !oneStepRecorded_) {
        undoStack_.push_back(state());
        redoStack_.clear();
        newRevision();
        oneStepRecorded_ = oneStepDepth_ > 0;
    }
    replaceSelection(text);
}

void FakeRichTextBox::editAsOneStep(const std::function<void()>& edits) {
    // Only the outermost call clears the flag, so a nested editAsOneStep joins the step already
    // begun.
    if (oneStepDepth_++ == 0) oneStepRecorded_ = false;
    try {
        edits();
    } catch (...) {
        // The depth must come down on an exception as well, or later separate edits would be
        // merged into this step. Edits made before the throw stay in the text.
        --oneStepDepth_;
        throw;
    }
    --oneStepDepth_;
}

void FakeRichTextBox::userEdit(std::string_view text) {
    const State before = state();
    edited(text);
    // Change comes before selChange, and both after the text and caret are final, so handlers that
    // read the control see the finished edit.
    raise(design_.change);
    raiseSelChangeIfMoved(before);
}

void FakeRichTextBox::type(std::string_view typed) {
    requireUsable("type into " + path_);
    // Selecting everything makes the typing replace the old text. It can raise a selChange of its
    // own before the first key.
    select(0, characterCount(text_));
    if (typed.empty()) {
        userEdit("");  // Delete, which empties the box as the plain box's typing does
    } else {
        typeAtCaret(typed);
    }
}

// Each key is an edit of its own and moves the caret, as on the real control; undo takes
// back the whole typing at once, as the real control merges typed characters. CR LF, LF and
// a lone CR are each one Enter.
void FakeRichTextBox::typeAtCaret(std::string_view typed) {
    requireUsable("type into " + path_);
    if (typed.empty()) return;
    // The state is pushed once, before the loop, and the keys go through replaceSelection instead
    // of edited, which would keep a state for each of them.
    undoStack_.push_back(state());
    redoStack_.clear();
    newRevision();
    const std::string keys = withNewlines(typed);
    // Typing "ab\r\n" makes three keys and so three change events. The handlers run between keys
    // and see the text typed so far; `before` is taken anew so that selChange is judged key by
    // key.
    for (long i = 0; i < characterCount(keys); ++i) {
        const std::size_t from = byteOffset(keys, i);
        const State before = state();
        replaceSelection(std::string_view(keys).substr(from, byteOffset(keys, i + 1) - from));
        raise(design_.change);
        raiseSelChangeIfMoved(before);
    }
}

void FakeRichTextBox::select(long start, long length) {
    requireUsable("select in " + path_);
    const long count = characterCount(text_);
    // Counted in characters, and the end of the text is a valid caret place: with five characters,
    // select(5, 0) is accepted and select(4, 2) throws.
    if (start < 0 || length < 0 || start + length > count) {
        throw std::logic_error("no such range in " + path_);
    }
    const State before = state();
    selStart_ = start;
    selLength_ = length;
    raiseSelChangeIfMoved(before);
}

void FakeRichTextBox::releaseMouseButton() {
    requireUsable("release the mouse button over " + path_);
    raise(design_.mouseUp);
}

void FakeRichTextBox::dropFile(const std::string& path) {
    requireUsable("drop a file onto " + path_);
    // The handler is called through a local copy, which lives until the call returns even if the
    // handler replaces the one in design_.
    if (const auto dropped = design_.fileDropped) dropped(path);
}

void FakeRichTextBox::wheelWithCtrl(int notches) {
    requireUsable("turn the wheel over " + path_);
    if (const auto zoomed = design_.zoomWheeled) zoomed(notches);
}

// The text goes in at the present selection and replaces it; a test that needs another place calls
// select first.
void FakeRichTextBox::drop(std::string_view text) {
    requireUsable("drop onto " + path_);
    userEdit(text);
}

bool FakeRichTextBox::userUndo() {
    requireUsable("undo in " + path_);
    // Returns false when there is nothing to undo. The program's own undo() drops that result, but
    // writes a journal line.
    return restore(undoStack_, redoStack_);
}

bool FakeRichTextBox::userRedo() {
    requireUsable("redo in " + path_);
    return restore(redoStack_, undoStack_);
}

void FakeRichTextBox::undo() {
    record("Undo " + path_);
    restore(undoStack_, redoStack_);
}

void FakeRichTextBox::redo() {
    record("Redo " + path_);
    restore(redoStack_, undoStack_);
}

// Takes the state on top of `from` back, keeping the present one on `to`; the user's edit.
bool FakeRichTextBox::restore(std::vector<State>& from, std::vector<State>& to) {
    if (from.empty()) return false;
    const State before = state();
    // The present state goes to the other stack, so undo and redo are the same move with the
    // stacks exchanged. Nothing is pushed when `from` is empty, as that has already returned.
    to.push_back(before);
    const State taken = from.back();
    from.pop_back();
    text_ = taken.content;
    selStart_ = taken.selStart;
    selLength_ = taken.selLength;
    // Getting the old revision back, not a new one, lets an undo to the saved text count as
    // unmodified again.
    revision_ = taken.revision;
    raise(design_.change);
    raiseSelChangeIfMoved(before);
    return true;
}

void FakeRichTextBox::selectAll() {
    const State before = state();
    selStart_ = 0;
    selLength_ = characterCount(text_);
    raiseSelChangeIfMoved(before);
}

void FakeRichTextBox::selectMatch(const Match& match) {
    const State before = state();
    selStart_ = match.start;
    selLength_ = match.length;
    raiseSelChangeIfMoved(before);
}

std::optional<std::vector<FakeRichTextBox::Match>> FakeRichTextBox::expressionMatches(
    std::string_view text, const platform::FindOptions& options) const {
    std::regex expression;
    try {
        expression = std::regex(text.begin(), text.end(),
                                options.matchCase ? std::regex::ECMAScript
                                                  : std::regex::ECMAScript | std::regex::icase);
    } catch (const std::regex_error&) {
        // No value means that the expression is invalid; an empty list means that it is valid but
        // matches nothing. find and replace rely on the difference.
        return std::nullopt;
    }
    const auto isWord = [](unsigned char c) { return c >= 0x80 || std::isalnum(c) != 0; };
    std::vector<Match> found;
    std::size_t lineStart = 0;
    long lineStartCharacter = 0;
    // The <= lets the empty line after a final "\n" be visited. The last line has no "\n", so
    // lineEnd becomes the text's size and lineStart then passes it, which ends the loop.
    while (lineStart <= text_.size()) {
        const std::size_t lineEnd = std::min(text_.find('\n', lineStart), text_.size());
        // Searching line by line keeps a match from crossing a line end and lets ^ and $ stand for
        // the ends of a line. The copy has to outlive the iterator, which points into it.
        const std::string line = text_.substr(lineStart, lineEnd - lineStart);
        for (auto match = std::sregex_iterator(line.begin(), line.end(), expression);
             match != std::sregex_iterator(); ++match) {
            const auto at = static_cast<std::size_t>(match->position());
            const auto length = static_cast<std::size_t>(match->length());
            const std::size_t end = at + length;
            // Empty matches, such as those of "x*" between other letters, are dropped, as there
            // would be nothing to select. With wholeWords, "cat" in "cats" is dropped because a
            // word character follows it.
            if (length == 0 ||
                (options.wholeWords &&
                 ((at > 0 && isWord(static_cast<unsigned char>(line[at - 1]))) ||
                  (end < line.size() && isWord(static_cast<unsigned char>(line[end])))))) {
                continue;
            }
            found.push_back(
                {lineStartCharacter + characterCount(std::string_view(line).substr(0, at)),
                 characterCount(std::string_view(line).substr(at, length))});
        }
        // The 1 stands for the "\n": in "ab\ncd" the second line starts at character 3.
        lineStartCharacter += characterCount(line) + 1;
        lineStart = lineEnd + 1;
    }
    return found;
}

std::vector<FakeRichTextBox::Match> FakeRichTextBox::matches(
    std::string_view text, const platform::FindOptions& options) const {
    if (options.regularExpression) {
        if (text.empty()) return {};
        // An invalid expression looks like no match here, so callers that must report it ask
        // expressionMatches themselves first.
        return expressionMatches(text, options).value_or(std::vector<Match>{});
    }
    const auto folded = [&options](unsigned char c) {
        // Only ASCII letters are folded. Bytes from 0x80 up are compared as they are, so "é" and
        // "É" differ even when case is ignored.
        return options.matchCase || c >= 0x80 ? c : static_cast<unsigned char>(std::tolower(c));
    };
    const auto isWord = [](unsigned char c) { return c >= 0x80 || std::isalnum(c) != 0; };
    const auto startsCharacter = [](unsigned char c) { return (c & 0xC0) != 0x80; };
    std::vector<Match> found;
    // A plain search text with a line end in it finds nothing, so these matches stay within one
    // line as well.
    if (text.empty() || text.find('\n') != std::string_view::npos) return found;
    const std::string_view content(text_);
    // The search moves on by one byte, not by the length of a match, so matches can overlap: "aa"
    // in "aaa" is found at 0 and at 1.
    for (std::size_t at = 0; at + text.size() <= content.size(); ++at) {
        // Continuation bytes are passed over, so a match cannot begin in the middle of a
        // character.
        if (!startsCharacter(static_cast<unsigned char>(content[at]))) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < text.size(); ++i) {
            same = folded(static_cast<unsigned char>(content[at + i])) ==
                   folded(static_cast<unsigned char>(text[i]));
        }
        if (!same) continue;
        const std::size_t end = at + text.size();
        if (options.wholeWords &&
            ((at > 0 && isWord(static_cast<unsigned char>(content[at - 1]))) ||
             (end < content.size() && isWord(static_cast<unsigned char>(content[end]))))) {
            continue;
        }
        found.push_back({characterCount(content.substr(0, at)),
                         characterCount(content.substr(at, text.size()))});
    }
    return found;
}

// Forward, the first match from the search's start on; backward, the last one that starts
// before the selection.
platform::FindResult FakeRichTextBox::find(const std::string& text,
                                           const platform::FindOptions& options) {
    record("find " + path_ + " " + text);
    if (options.regularExpression && !expressionMatches(text, options)) {
        return platform::FindResult::InvalidExpression;
    }
    const std::vector<Match> found = matches(text, options);
    if (found.empty()) return platform::FindResult::NotFound;
    if (options.backward) {
        for (auto match = found.rbegin(); match != found.rend(); ++match) {
            // With matches at 0, 5 and 9 and the selection starting at 5, this selects the one at
            // 0. From 0 no match lies before, and the search wraps to 9.
            if (match->start < selStart_) {
                selectMatch(*match);
                return platform::FindResult::Found;
            }
        }
        selectMatch(found.back());
    } else {
        // Going on from the selection's end steps past the match already selected. With
        // fromSelectionStart that same match can be found again, which suits a search text still
        // being typed.
        const long from = options.fromSelectionStart ? selStart_ : selStart_ + selLength_;
        for (const Match& match : found) {
            if (match.start >= from) {
                selectMatch(match);
                return platform::FindResult::Found;
            }
        }
        selectMatch(found.front());
    }
    return platform::FindResult::FoundAfterWrapping;
}

platform::FindResult FakeRichTextBox::replace(const std::string& text,
                                              const std::string& replacement,
                                              const platform::FindOptions& options) {
    platform::FindOptions forward = options;
    // Replacing goes forward whatever direction was asked for, and continues after the selection,
    // so that the text just put in is not searched.
    forward.backward = false;
    forward.fromSelectionStart = false;
    if (options.regularExpression && !expressionMatches(text, options)) {
        return platform::FindResult::InvalidExpression;
    }
    if (selLength_ > 0) {
        for (const Match& match : matches(text, forward)) {
            // Only a selection that is exactly a match is replaced. Otherwise the call just moves
            // to the next match, so a first call can select and a second one replace.
            if (match.start == selStart_ && match.length == selLength_) {
                record("replace " + path_ + " " + text + " = " + replacement);
                const State before = state();
                edited(replacement);
                raiseSelChangeIfMoved(before);
                break;
            }
        }
    }
    // The result tells of this next search, not of whether a replacement was made; find also adds
    // its own journal line.
    return find(text, forward);
}

// From the start on, each search after the replacement before it, as Qt's goes.
long FakeRichTextBox::replaceAll(const std::string& text, const std::string& replacement,
                                 const platform::FindOptions& options) {
    record("replace all " + path_ + " " + text + " = " + replacement);
    platform::FindOptions forward = options;
    forward.backward = false;
    const State before = state();
    long count = 0;
    long from = 0;
    for (;;) {
        // The matches are looked up again in each round, as a replacement shifts the positions of
        // those after it.
        const std::vector<Match> found = matches(text, forward);
        const auto next = std::find_if(found.begin(), found.end(),
                                       [from](const Match& match) { return match.start >= from; });
        if (next == found.end()) break;
        // One state is kept, at the first replacement, so a single undo takes back all of them.
        // With no match the undo and redo steps stay untouched.
        if (count == 0) {
            undoStack_.push_back(before);
            redoStack_.clear();
            newRevision();
        }
        selStart_ = next->start;
        selLength_ = next->length;
        replaceSelection(replacement);
        // The next search starts behind the inserted text, so the loop ends even if the
        // replacement contains the search text: "a" to "aa" in "aa" gives "aaaa" and a count of 2.
        from = selStart_;
        ++count;
    }
    raiseSelChangeIfMoved(before);
    return count;
}

std::optional<std::vector<FakeRichTextBox::Match>> FakeRichTextBox::successiveMatches(
    std::string_view text, const platform::FindOptions& options) const {
    if (options.regularExpression && !text.empty()) return expressionMatches(text, options);
    std::vector<Match> successive;
    for (const Match& match : matches(text, options)) {
        // Drops a match that overlaps the one kept before it: "aa" in "aaaa" is found at 0, 1 and
        // 2, and 0 and 2 remain.
        if (successive.empty() ||
            match.start >= successive.back().start + successive.back().length) {
            successive.push_back(match);
        }
    }
    return successive;
}

std::optional<platform::MatchesInLines> FakeRichTextBox::findMatches(
    const std::string& text, const platform::FindOptions& options, long firstLine, long characters,
    long limit) const {
    const std::optional<std::vector<Match>> found = successiveMatches(text, options);
    // Checked before the empty text, so no value is returned only for an invalid expression.
    if (!found) return std::nullopt;
    if (text.empty()) return platform::MatchesInLines{};
    // Where each line starts, in characters.
    std::vector<long> lineStarts{0};
    long at = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Only bytes that begin a character are counted. For "ab\ncd" the starts are 0 and 3.
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++at;
        if (text_[i] == '\n') lineStarts.push_back(at);
    }
    const long lines = static_cast<long>(lineStarts.size());
    const long textEnd = characterCount(text_);
    platform::MatchesInLines piece;
    auto match = found->begin();
    long read = 0;
    long line = std::max(firstLine, 1L);
    // The amount read is checked between lines, so a line once begun is counted whole and `read`
    // may pass `characters`.
    while (line <= lines && read < characters && static_cast<long>(piece.matches.size()) < limit) {
        const long start = lineStarts[static_cast<std::size_t>(line - 1)];
        // The last line gets one extra character, as if it ended in "\n" like the others. An empty
        // last line therefore still adds 1 to `read`.
        const long end = line < lines ? lineStarts[static_cast<std::size_t>(line)] : textEnd + 1;
        while (match != found->end() && match->start < start) ++match;
        for (; match != found->end() && match->start < end &&
               static_cast<long>(piece.matches.size()) < limit;
             ++match) {
            piece.matches.push_back({{line, match->start - start + 1}, match->length});
        }
        read += end - start;
        ++line;
    }
    // nextLine is set only while lines remain, which tells the caller where to ask for the next
    // piece.
    if (line <= lines) piece.nextLine = line;
    return piece;
}

void FakeRichTextBox::highlightMatches(const std::string& text,
                                       const platform::FindOptions& options) {
    // Only the search is stored. highlightedMatches runs it against the text of that moment, so
    // the highlights follow later edits, and an empty text turns them off.
    highlightedText_ = text;
    highlightOptions_ = options;
}

std::vector<platform::TextMatch> FakeRichTextBox::highlightedMatches() const {
    if (highlightedText_.empty()) return {};
    constexpr long kEverything = std::numeric_limits<long>::max();
    const std::optional<platform::MatchesInLines> shown =
        findMatches(highlightedText_, highlightOptions_, 1, kEverything, kEverything);
    return shown ? shown->matches : std::vector<platform::TextMatch>{};
}

long FakeRichTextBox::lineCount() const {
    // An empty text has one line, and "a\n" has two.
    return static_cast<long>(std::count(text_.begin(), text_.end(), '\n')) + 1;
}

// The caret is at the selection's end.
platform::CaretPlace FakeRichTextBox::caretPlace() const {
    const std::string_view before =
        std::string_view(text_).substr(0, byteOffset(text_, selStart_ + selLength_));
    const std::size_t lineStart = before.rfind('\n');
    const std::string_view onLine =
        lineStart == std::string_view::npos ? before : before.substr(lineStart + 1);
    return {static_cast<long>(std::count(before.begin(), before.end(), '\n')) + 1,
            characterCount(onLine) + 1};
}

void FakeRichTextBox::goToLine(long line) {
    record("go to line " + path_ + " " + std::to_string(line));
    setCaretPlace({line, 1});
}

void FakeRichTextBox::setCaretPlace(const platform::CaretPlace& place) {
    const long wanted = std::clamp(place.line, 1L, lineCount());
    std::size_t at = 0;
    // The clamp above guarantees that enough line ends exist, so find cannot fail here and `at`
    // lands on the start of the wanted line.
    for (long passed = 1; passed < wanted; ++passed) at = text_.find('\n', at) + 1;
    const std::size_t end = std::min(text_.find('\n', at), text_.size());
    const long lineStart = characterCount(std::string_view(text_).substr(0, at));
    const long lineLength = characterCount(std::string_view(text_).substr(at, end - at));
    // A column past the line's end stops there: column 99 on the second line of "ab\ncd" puts the
    // caret at character 3 + 2 = 5. A column below 1 goes to the line's start.
    selectMatch({lineStart + std::clamp(place.column - 1, 0L, lineLength), 0});
}

void FakeRichTextBox::setZoom(int percent) {
    record("Zoom " + path_ + " = " + std::to_string(percent));
    zoom_ = percent;
}

}  // namespace kestrelle::fake
