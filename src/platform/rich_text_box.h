// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "services/secret_text.h"
#include "text/decoded_document.h"
#include "text/text_pieces.h"

namespace kestrelle::platform {

// How find, replace and replace all look for a text.
struct FindOptions {
    bool matchCase = false;
    bool wholeWords = false;  // a match has no letter or digit just before or after it
    // The text is a regular expression in Perl's syntax (PCRE2's); a match is never empty.
    // The replacement stays plain text.
    bool regularExpression = false;
    bool backward = false;  // find only: towards the start of the document
    // Find only, forward: from the selection's start, so that the selection itself may be the
    // match (the search as the text to find is typed); otherwise from its end.
    bool fromSelectionStart = false;
};

// InvalidExpression: the text is no regular expression (FindOptions::regularExpression).
// Cancelled: a long search was given up, by the user or by a search started meanwhile; the
// selection is as it was.
enum class FindResult { Found, FoundAfterWrapping, NotFound, InvalidExpression, Cancelled };

// How showDocument ended: the document is shown; or a rich text is shown as its plain text,
// being taller than the rich view can lay out; or the user cancelled a long one and the control
// is empty.
enum class ShowOutcome { Shown, ShownAsPlainText, Cancelled };

// Where the control breaks lines that are wider than the place they are shown in: at the
// control's own width, nowhere (a horizontal scroll bar then reaches the rest), or at the
// printer's line width (Printer::setTargetDevice), which is where printed pages break them.
enum class WrapMode { WindowWidth, None, PrinterWidth };

// The caret's place; both count from 1, the column in characters.
struct CaretPlace {
    long line = 1;
    long column = 1;
    bool operator==(const CaretPlace&) const = default;
};

// A match of a text to find: where its first character is, and its length in characters. A
// match lies within one line.
struct TextMatch {
    CaretPlace start;
    long length = 0;
    bool operator==(const TextMatch&) const = default;
};

// The matches found in a piece of the document, and the line the next piece starts at: none
// once the last line has been read.
struct MatchesInLines {
    std::vector<TextMatch> matches;
    std::optional<long> nextLine;
    bool operator==(const MatchesInLines&) const = default;
};

// A document's content while another one is shown in the control: its text and formatting,
// its undo history with its saved point, and its selection. Only the control that gave it out
// takes it back.
class DocumentContent {
public:
    virtual ~DocumentContent() = default;
};

// The document control: a multi-line rich-text edit control. Its events (MouseUp, SelChange,
// Change) are the handlers of its ControlSpec. Texts are UTF-8; positions and lengths count
// characters (Unicode code points), one character between paragraphs, as Text() gives them.
class RichTextBox {
public:
    virtual ~RichTextBox() = default;

    // The whole content as plain text; paragraphs are separated by one "\n". It may be an
    // encrypted document's: the text wipes itself when it goes.
    virtual services::SecretText Text() const = 0;
    // The same text as it is now, made when the function is called, once, on any thread, while
    // the control goes on: a plain text's is taken in the time of a pointer for each block of its
    // lines, so that a recovery copy holds up no typing.
    virtual std::function<services::SecretText()> textSnapshot() const {
        return [text = Text()] { return text; };
    }
    // The same again for Save: each call of the function gives that text a piece at a time, on
    // any thread, so that a plain text is never made whole for it.
    virtual std::function<std::unique_ptr<text::TextPieces>()> textInPieces() const {
        return [text = Text()] { return std::make_unique<text::WholeTextPieces>(text); };
    }
    // True when Text() holds nothing but space characters (code 32), the blank document. The
    // same as looking through Text(), without making the whole text at every keystroke.
    virtual bool isBlank() const { return Text().find_first_not_of(' ') == std::string::npos; }
    // Replaces the whole content with a document as it was read: rich text with its formatting,
    // or plain text in the plain-text face (by default the control's own font), its lines broken
    // at CR LF, LF and a lone CR. A rich
    // text that needs more memory than there is throws text::RtfReadError, and the control keeps
    // what it showed. A long plain text goes in piece by piece, its progress shown, and the user
    // may cancel it.
    virtual ShowOutcome showDocument(const text::DecodedDocument& document) = 0;
    // Replaces the whole content with what the bytes hold, read as a file's bytes are. ""
    // empties the control.
    void setTextRTF(const std::string& content) {
        showDocument(text::DecodedDocument::fromBytes(content));
    }

    virtual std::string SelText() const = 0;
    // Replaces the selection, or inserts at the caret; "" deletes the selection.
    virtual void setSelText(const std::string& text) = 0;
    virtual long SelLength() const = 0;
    // Font of the selection and of the text typed or inserted next.
    virtual void setSelFontName(const std::string& name) = 0;
    virtual void setSelFontSize(double points) = 0;
    // The face of a plain-text document, its text shown, typed and printed in it (such a text
    // has no faces of its own), from the next plain text shown on, the one shown now included.
    // Rich text keeps its own formatting.
    virtual void setPlainTextFont(const std::string& name, double points) = 0;

    // The whole content as the bytes of a plain-text file: UTF-8, each "\n" of Text() as CR LF.
    // Nothing is added after the last line, so a file of CR LF lines comes back byte for byte.
    virtual services::SecretText plainTextFile() const = 0;

    virtual void Move(const TwipRect& place) = 0;

    // The control's own undo history: the user's edits, setSelText and the replacements each
    // make a step; showDocument forgets them all. undo() and redo() raise Change as the user's
    // own undo does.
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // Runs edits (setSelText, font changes over a selection) as one step of the history.
    virtual void editAsOneStep(const std::function<void()>& edits) = 0;
    // Whether the content has moved from its saved point, which markUnmodified() and every
    // showDocument set: undo or redo back to that point makes it unmodified again.
    virtual bool isModified() const = 0;
    virtual void markUnmodified() = 0;

    virtual void selectAll() = 0;

    // Selects the next match of `text` and scrolls it into view. When the document's end (or,
    // backward, its start) comes first, the search goes on from the other end. An empty text
    // or no match leaves the selection as it was. A match lies within one line.
    virtual FindResult find(const std::string& text, const FindOptions& options) = 0;
    // When the selection is a match of `text`, replaces it; then finds the next match forward.
    virtual FindResult replace(const std::string& text, const std::string& replacement,
                               const FindOptions& options) = 0;
    // Replaces every match, from the start of the document on, as one step of the undo
    // history, and gives how many (none for a text that is no regular expression); after any,
    // the caret follows the last replacement.
    virtual long replaceAll(const std::string& text, const std::string& replacement,
                            const FindOptions& options) = 0;

    // The matches of `text` with these options (forward, as one Find Next after another finds
    // them, each from the end of the one before), in whole lines from `firstLine` on: lines are
    // read until about `characters` characters (a line end counts as one) or `limit` matches
    // are found, whichever comes first, so that the whole document may be read piece by piece
    // between the user's keys. A costly expression may end a piece sooner, after a few
    // milliseconds and one line at least. None when the text is no regular expression.
    virtual std::optional<MatchesInLines> findMatches(const std::string& text,
                                                      const FindOptions& options, long firstLine,
                                                      long characters, long limit) const = 0;
    // Marks every match of `text` with these options in the part of the document shown on the
    // screen, and keeps them marked as the text scrolls, changes or another content is shown;
    // an empty text marks none. The marks are no edit and no selection.
    virtual void highlightMatches(const std::string& text, const FindOptions& options) = 0;

    // Lines as the control breaks them at line ends, not as it wraps them on the screen.
    virtual long lineCount() const = 0;
    virtual CaretPlace caretPlace() const = 0;
    // Puts the caret at the start of that line (1 to lineCount()) and scrolls it into view.
    virtual void goToLine(long line) = 0;
    // Puts the caret where caretPlace() said it was, nothing selected, and scrolls it into view:
    // a line past the last one is the last, a column past its line's end is that end.
    virtual void setCaretPlace(const CaretPlace& place) = 0;

    // The line shown first, at the top of the control, counted as caretPlace() counts lines.
    virtual long topLine() const = 0;
    // Scrolls so that the line (1 to lineCount()) is shown first, or as near as the end of the
    // document lets it; the caret stays where it is.
    virtual void setTopLine(long line) = 0;

    // The size of the text on the screen, in percent; never that of the printed page.
    virtual void setZoom(int percent) = 0;

    // How lines wider than the control break on the screen (WindowWidth at first). The text,
    // its lines as lineCount() counts them and the printed pages stay as they are.
    virtual void setWrapMode(WrapMode mode) = 0;
    // A gutter beside a plain text, with the number of each line where it begins (off at
    // first); the text stays as it is.
    virtual void setLineNumbersShown(bool shown) = 0;

    // While the text is secret (an encrypted document's), a selection in it never reaches the
    // desktop's selection (X PRIMARY, which clipboard managers keep), and a drag out of it is
    // marked for clipboard managers as a secret copy is.
    virtual void setSecret(bool secret) = 0;

    // Takes the content shown out of the control and shows `next` in its place as it was taken;
    // none shows an empty new document. Gives the content taken. Like showDocument, it raises
    // SelChange when the caret moves, and no Change.
    virtual std::unique_ptr<DocumentContent> swapContent(std::unique_ptr<DocumentContent> next) = 0;
};

}  // namespace kestrelle::platform
