// SPDX-License-Identifier: MIT
#include "fake/fake_rich_text_box.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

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
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

// Each kept-byte character as the U+FFFD it shows as.
std::string asShown(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::max<std::size_t>(1, text::sequenceLength(text.substr(at)));
        const std::string_view character = text.substr(at, length);
        at += length;
        const bool kept = character.size() == 3 && character[0] == '\xEE' &&
                          (character[1] == '\xBE' || character[1] == '\xBF');
        if (kept) {
            text::appendUtf8(shown, text::kReplacementCharacter);
        } else {
            shown += character;
        }
    }
    return shown;
}

std::string withCrLf(std::string_view text) {
    std::string written;
    for (char c : text) {
        if (c == '\n') written += '\r';
        written += c;
    }
    return written;
}

}  // namespace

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

void FakeRichTextBox::requireUsable(std::string_view action) const {
    if (!usable_()) {
        throw std::logic_error(std::string(action) + ": " + path_ + " is hidden or disabled");
    }
}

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
    const State before = state();
    text_ = withNewlines(text);
    keptBytes_ = false;
    selStart_ = selLength_ = 0;
    undoStack_.clear();
    redoStack_.clear();
    raiseSelChangeIfMoved(before);
}

// Rich text shows as its plain text, as the real control's Text() gives it.
void FakeRichTextBox::showDocument(const text::DecodedDocument& document) {
    std::string shown;
    if (document.isRichText()) {
        text::Document read;
        document.readParagraphs(
            [&read](text::Paragraph& paragraph) { read.paragraphs.push_back(paragraph); });
        shown = text::plainText(read);
    } else {
        shown = withNewlines(document.plainText());
    }
    keptBytes_ = !document.isRichText() && document.form().invalidBytesKept;
    record("TextRTF " + path_ + " = " + shown);
    const State before = state();
    text_ = std::move(shown);
    selStart_ = selLength_ = 0;
    undoStack_.clear();  // as the real control forgets its undo steps
    redoStack_.clear();
    raiseSelChangeIfMoved(before);
}

std::string FakeRichTextBox::SelText() const {
    const std::size_t from = byteOffset(text_, selStart_);
    const std::string selected =
        text_.substr(from, byteOffset(text_, selStart_ + selLength_) - from);
    return keptBytes_ ? asShown(selected) : selected;
}

void FakeRichTextBox::setSelText(const std::string& text) {
    record("SelText " + path_ + " = " + text);
    const State before = state();
    edited(text);
    raiseSelChangeIfMoved(before);
}

void FakeRichTextBox::setSelFontName(const std::string& name) {
    record("SelFontName " + path_ + " = " + name);
    selFontName_ = name;
}

void FakeRichTextBox::setSelFontSize(double points) {
    std::ostringstream line;
    line << "SelFontSize " << path_ << " = " << points;
    record(line.str());
    selFontSize_ = points;
}

std::string FakeRichTextBox::plainTextFile() const {
    return withCrLf(text_);
}

void FakeRichTextBox::Move(const platform::TwipRect& place) {
    std::ostringstream line;
    line << "Move " << path_ << ' ' << place.left << ' ' << place.top << ' ' << place.width << ' '
         << place.height;
    record(line.str());
    place_ = place;
}

// An edit that can be undone.
void FakeRichTextBox::edited(std::string_view text) {
    undoStack_.push_back(state());
    redoStack_.clear();
    replaceSelection(text);
}

void FakeRichTextBox::userEdit(std::string_view text) {
    const State before = state();
    edited(text);
    raise(design_.change);
    raiseSelChangeIfMoved(before);
}

void FakeRichTextBox::type(std::string_view typed) {
    requireUsable("type into " + path_);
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
    undoStack_.push_back(state());
    redoStack_.clear();
    const std::string keys = withNewlines(typed);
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
    if (const auto dropped = design_.fileDropped) dropped(path);
}

void FakeRichTextBox::drop(std::string_view text) {
    requireUsable("drop onto " + path_);
    userEdit(text);
}

bool FakeRichTextBox::undo() {
    requireUsable("undo in " + path_);
    return restore(undoStack_, redoStack_);
}

bool FakeRichTextBox::redo() {
    requireUsable("redo in " + path_);
    return restore(redoStack_, undoStack_);
}

// Takes the state on top of `from` back, keeping the present one on `to`; the user's edit.
bool FakeRichTextBox::restore(std::vector<State>& from, std::vector<State>& to) {
    if (from.empty()) return false;
    const State before = state();
    to.push_back(before);
    const State taken = from.back();
    from.pop_back();
    text_ = taken.content;
    selStart_ = taken.selStart;
    selLength_ = taken.selLength;
    raise(design_.change);
    raiseSelChangeIfMoved(before);
    return true;
}

}  // namespace kestrelle::fake
