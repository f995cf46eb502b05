// SPDX-License-Identifier: MIT
#include "fake/fake_rich_text_box.h"

#include <sstream>
#include <stdexcept>

#include "fake/characters.h"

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
    text_ = withNewlines(text);
    selStart_ = selLength_ = 0;
    undoStack_.clear();
    redoStack_.clear();
    raise(design_.selChange);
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
    record("TextRTF " + path_ + " = " + shown);
    text_ = std::move(shown);
    selStart_ = selLength_ = 0;
    undoStack_.clear();  // as the real control forgets its undo steps
    redoStack_.clear();
    raise(design_.selChange);
}

std::string FakeRichTextBox::SelText() const {
    const std::size_t from = byteOffset(text_, selStart_);
    return text_.substr(from, byteOffset(text_, selStart_ + selLength_) - from);
}

void FakeRichTextBox::setSelText(const std::string& text) {
    record("SelText " + path_ + " = " + text);
    edited(text);
    raise(design_.selChange);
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
    edited(text);
    raise(design_.change);
    raise(design_.selChange);
}

void FakeRichTextBox::type(std::string_view typed) {
    requireUsable("type into " + path_);
    selStart_ = 0;
    selLength_ = characterCount(text_);
    userEdit(typed);
}

void FakeRichTextBox::typeAtCaret(std::string_view typed) {
    requireUsable("type into " + path_);
    userEdit(typed);
}

void FakeRichTextBox::select(long start, long length) {
    requireUsable("select in " + path_);
    const long count = characterCount(text_);
    if (start < 0 || length < 0 || start + length > count) {
        throw std::logic_error("no such range in " + path_);
    }
    selStart_ = start;
    selLength_ = length;
    raise(design_.selChange);
}

void FakeRichTextBox::releaseMouseButton() {
    requireUsable("release the mouse button over " + path_);
    raise(design_.mouseUp);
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
    to.push_back(state());
    const State taken = from.back();
    from.pop_back();
    text_ = taken.content;
    selStart_ = taken.selStart;
    selLength_ = taken.selLength;
    raise(design_.change);
    raise(design_.selChange);
    return true;
}

}  // namespace kestrelle::fake
