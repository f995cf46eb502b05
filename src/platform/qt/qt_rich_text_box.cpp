// SPDX-License-Identifier: MIT
#include "platform/qt/qt_rich_text_box.h"

#include <QFile>
#include <QRegularExpression>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/document.h"
#include "text/text_encoding.h"
#include "text/text_form.h"
#include "text_buffer/line_loader.h"

#include "platform/qt/busy_work.h"
#include "platform/qt/document_text.h"
#include "platform/qt/line_matches.h"
#include "platform/qt/plain_find_wrapping.h"
#include "platform/qt/plain_text_find.h"
#include "platform/qt/rich_text_document.h"
#include "platform/qt/twips.h"

namespace kestrelle::platform::qt {

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Room for a second byte at each line's end and a byte order mark: the text is saved in its
// own memory (text::encodeInPlace).
constexpr std::size_t kByteOrderMark = 3;

// The length of the piece that starts at `at`: whole characters.
std::size_t pieceLength(std::string_view utf8, std::size_t at) {
    std::size_t end = std::min(at + QtRichTextBox::kPlainTextPieceBytes, utf8.size());
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return end - at;
}

std::u16string_view unitsOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString qStringOf(std::u16string_view units) {
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

// Connects a signal of the control to one of the declaration's handlers, if it has one. The
// handler is copied: the form may unload itself inside it.
template <typename Signal>
void raise(std::vector<QMetaObject::Connection>& events, DocumentControl& control, Signal signal,
           const std::function<void()>& handler) {
    if (handler) {
        events.push_back(QObject::connect(&control, signal, [handler] { handler(); }));
    }
}

}  // namespace

QtRichTextBox::QtRichTextBox(DocumentControl& control, const ControlSpec& design)
    : control_(&control), highlight_(new MatchHighlight(control)) {
    raise(events_, control, &DocumentControl::mouseReleased, design.mouseUp);
    raise(events_, control, &DocumentControl::selectionMoved, design.selChange);
    raise(events_, control, &DocumentControl::editedByUser, design.change);
    if (const auto dropped = design.fileDropped) {
        events_.push_back(QObject::connect(
            &control, &DocumentControl::fileDropped,
            [dropped](const QString& path) { dropped(QFile::encodeName(path).toStdString()); }));
    }
    if (const auto zoomed = design.zoomWheeled) {
        events_.push_back(QObject::connect(&control, &DocumentControl::zoomWheeled,
                                           [zoomed](int notches) { zoomed(notches); }));
    }
}

QtRichTextBox::~QtRichTextBox() {
    if (findInFlight_) findInFlight_->store(true);
    for (const QMetaObject::Connection& event : events_) {
        QObject::disconnect(event);
    }
}

// A plain text comes out of a snapshot of its buffer's blocks, a rich one out of one copy of
// Qt's raw text, which Qt makes in a single walk of its pieces (docs/plain-text-view.md).
// What this gives is the program's own and wipes itself, as the buffer's lines do. Here is where
// wiping stops: the rich document's strings and the copy toRawText makes are Qt's, and freed by
// Qt; M_PERTURB overwrites them then, and the lock's malloc_trim gives their pages back
// (services/freed_memory.h).
services::SecretText QtRichTextBox::Text() const {
    if (control_ == nullptr) {
        return {};
    }
    if (control_->showsPlainText()) {
        const text_buffer::TextBuffer& buffer = control_->plain().buffer();
        return buffer.snapshot().utf8(static_cast<std::size_t>(buffer.lineCount()) +
                                      kByteOrderMark);
    }
    const QTextDocument& document = *control_->document();
    const auto lineEnds = static_cast<std::size_t>(document.blockCount());
    return linesAsUtf8(document.toRawText(), lineEnds + kByteOrderMark);
}

std::function<services::SecretText()> QtRichTextBox::textSnapshot() const {
    if (control_ == nullptr || !control_->showsPlainText()) return RichTextBox::textSnapshot();
    const text_buffer::TextBuffer& buffer = control_->plain().buffer();
    const auto spare = static_cast<std::size_t>(buffer.lineCount()) + kByteOrderMark;
    return [snapshot = buffer.snapshot(), spare] { return snapshot.utf8(spare); };
}

std::function<std::unique_ptr<text::TextPieces>()> QtRichTextBox::textInPieces() const {
    if (control_ == nullptr || !control_->showsPlainText()) return RichTextBox::textInPieces();
    return
        [snapshot = control_->plain().buffer().snapshot()]() -> std::unique_ptr<text::TextPieces> {
            return std::make_unique<text_buffer::TextSnapshot::Utf8Pieces>(snapshot);
        };
}

// A second paragraph means a line break, which is no space: only a single paragraph of spaces
// is blank, and only that paragraph is looked at.
bool QtRichTextBox::isBlank() const {
    if (control_ == nullptr) {
        return true;
    }
    const auto spaces = [](auto text) {
        return std::all_of(text.begin(), text.end(), [](auto c) { return c == u' '; });
    };
    if (control_->showsPlainText()) {
        const text_buffer::TextBuffer& buffer = control_->plain().buffer();
        return buffer.lineCount() == 1 && spaces(buffer.line(0));
    }
    const QTextDocument& document = *control_->document();
    return document.blockCount() == 1 && spaces(document.firstBlock().text());
}

ShowOutcome QtRichTextBox::showDocument(const text::DecodedDocument& document) {
    if (control_ == nullptr) {
        return ShowOutcome::Shown;
    }
    ShowOutcome outcome = ShowOutcome::Shown;
    if (document.isRichText()) {
        RichTextRead read = richTextDocument(document);
        if (read.rich) {
            control_->showRichView();
            control_->showRichDocument(read.rich.release());
        } else {
            outcome = showPlainText(read.plain, false);
            if (outcome == ShowOutcome::Shown) outcome = ShowOutcome::ShownAsPlainText;
        }
    } else {
        outcome = showPlainText(document.plainText(), text::holdsKeptBytes(document.form()));
    }
    markUnmodified();  // a document shown is where its history starts
    if (highlight_ != nullptr) highlight_->follow();
    // Keys typed next go into what was opened, or emptied: a long text's loading disabled the
    // window, which left the focus nowhere, and a dialog may have held it.
    control_->setFocus();
    return outcome;
}

// The paragraphs are held as they are read until the whole is known to fit the rich view (so
// they are never more than fit), and only then built into a document, apart from the control:
// built inside it, every paragraph would be laid out as it arrives, which costs more than the
// building. A document that grows taller goes on as its plain text alone, and no rich text is
// built for it. Should reading fail, the control keeps what it showed.
QtRichTextBox::RichTextRead QtRichTextBox::richTextDocument(
    const text::DecodedDocument& document) const {
    const RichDocumentEdit& view = control_->rich();
    RichTextHeight height(richLayoutWidth(view, control_->contentsRect().width()));
    std::vector<text::Paragraph> held;
    RichTextRead read;
    bool tooTall = false;
    bool firstPlain = true;
    const auto addPlain = [&](const text::Paragraph& paragraph) {
        if (!std::exchange(firstPlain, false)) read.plain += '\n';
        text::appendPlainText(read.plain, paragraph);
    };
    document.readParagraphs([&](text::Paragraph& paragraph) {
        if (!tooTall) {
            height.add(paragraph);
            tooTall = height.pixels() > kTallestRichText;
            if (!tooTall) {
                held.push_back(std::move(paragraph));
                return;
            }
            for (const text::Paragraph& kept : held) addPlain(kept);
            held = {};
        }
        addPlain(paragraph);
    });
    if (tooTall) return read;
    read.rich = std::make_unique<QTextDocument>();
    read.rich->setDefaultFont(control_->font());
    read.rich->setUndoRedoEnabled(false);
    {
        RichTextWriter writer(*read.rich);
        for (text::Paragraph& paragraph : held) {
            writer.add(paragraph);
            paragraph = {};  // its memory goes as the document takes it
        }
    }
    read.rich->setUndoRedoEnabled(true);
    return read;
}

// Plain text takes the plain-text face. Its lines break at CR LF, LF and a lone CR; the undo
// history starts afresh. The buffer takes even 100 MiB in well under a second, so the window
// stays as it is meanwhile, its focus included.
ShowOutcome QtRichTextBox::showPlainText(std::string_view utf8, bool keptBytes) {
    control_->showPlainView();
    PlainTextView& view = control_->plain();
    control_->changeAsProgram([&] {
        view.setTextFont(plainTextFont_.value_or(control_->font()));
        text_buffer::LineLoader lines;
        for (std::size_t at = 0; at < utf8.size();) {
            const std::size_t length = pieceLength(utf8, at);
            lines.append(
                unitsOf(QString::fromUtf8(utf8.data() + at, static_cast<qsizetype>(length))));
            at += length;
        }
        view.setText(lines.finish(), keptBytes);
    });
    return ShowOutcome::Shown;
}

// As shown: a kept byte is the character that stands for it.
QString QtRichTextBox::selectedText() const {
    if (control_ == nullptr) return {};
    return control_->showsPlainText() ? control_->plain().selectedText()
                                      : withNewLines(control_->textCursor().selectedText());
}

std::string QtRichTextBox::SelText() const {
    return selectedText().toStdString();
}

void QtRichTextBox::setSelText(const std::string& text) {
    if (control_ == nullptr) {
        return;
    }
    control_->changeAsProgram([this, &text] {
        if (control_->showsPlainText()) {
            control_->plain().insertText(fromUtf8(text));
            return;
        }
        control_->keepingCaretFormat([this, &text] {
            QTextCursor cursor = control_->textCursor();
            cursor.insertText(fromUtf8(text), control_->currentCharFormat());
            control_->setTextCursor(cursor);
        });
    });
}

// A plain text's is counted in the buffer, with no copy: it is asked at every move of the
// selection.
long QtRichTextBox::SelLength() const {
    if (control_ == nullptr || !control_->showsPlainText()) return codePointCount(selectedText());
    const text_buffer::TextRange range = control_->plain().selection();
    const text_buffer::TextBuffer& buffer = control_->plain().buffer();
    long count = range.to.line - range.from.line;  // the line breaks
    for (long line = range.from.line; line <= range.to.line; ++line) {
        const std::u16string_view text = buffer.line(line);
        const auto start = line == range.from.line ? range.from.column : 0;
        const auto end = line == range.to.line ? range.to.column : static_cast<long>(text.size());
        count += std::count_if(text.begin() + start, text.begin() + end,
                               [](char16_t unit) { return !QChar::isLowSurrogate(unit); });
    }
    return count;
}

void QtRichTextBox::setSelFontName(const std::string& name) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{QString::fromStdString(name)});
    mergeSelectionFormat(format);
}

void QtRichTextBox::setPlainTextFont(const std::string& name, double points) {
    QFont font(QString::fromStdString(name));
    font.setPointSizeF(points);
    plainTextFont_ = font;
    if (control_ != nullptr && control_->showsPlainText()) {
        control_->plain().setTextFont(font);
    }
}

void QtRichTextBox::setSelFontSize(double points) {
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeSelectionFormat(format);
}

// A plain text has no formats of its own.
void QtRichTextBox::mergeSelectionFormat(const QTextCharFormat& format) {
    if (control_ != nullptr && !control_->showsPlainText()) {
        control_->changeAsProgram([this, &format] { control_->mergeCurrentCharFormat(format); });
    }
}

services::SecretText QtRichTextBox::plainTextFile() const {
    return text::encodeInPlace(Text(), text::TextForm{});
}

void QtRichTextBox::Move(const TwipRect& place) {
    if (control_ != nullptr) {
        control_->place(toPixels(place));
    }
}

// A plain text is printed from a rich-text document made of it only for the printing, and made
// anew only when the text has changed since. Its strings are Qt's, as the rich view's are: freed,
// M_PERTURB overwrites them (services/freed_memory.h), where the text's own copies wipe themselves.
const QTextDocument* QtRichTextBox::document() const {
    if (control_ == nullptr) return nullptr;
    if (!control_->showsPlainText()) return control_->document();
    const PlainTextView& view = control_->plain();
    const PrintCopyOf source{&view.buffer(), view.buffer().revision(), view.textFont()};
    if (!printCopy_ || printCopyOf_ != source) {
        if (!printCopy_) printCopy_ = std::make_unique<QTextDocument>();
        printCopy_->setDefaultFont(source.font);
        printCopy_->setPlainText(view.toPlainText());
        printCopyOf_ = source;
    }
    return printCopy_.get();
}

void QtRichTextBox::releasePrintCopy() {
    printCopy_.reset();
    printCopyOf_ = {};
}

void QtRichTextBox::setPrinterLineWidth(int lineWidthTwips) {
    if (control_ != nullptr) {
        control_->setPrinterLineWidth(toPixels(lineWidthTwips));
    }
}

void QtRichTextBox::setWrapMode(WrapMode mode) {
    if (control_ != nullptr) {
        control_->setWrapMode(mode);
    }
}

void QtRichTextBox::setLineNumbersShown(bool shown) {
    if (control_ != nullptr) {
        control_->setLineNumbersShown(shown);
    }
}

bool QtRichTextBox::canUndo() const {
    if (control_ == nullptr) return false;
    return control_->showsPlainText() ? control_->plain().canUndo()
                                      : control_->document()->isUndoAvailable();
}

bool QtRichTextBox::canRedo() const {
    if (control_ == nullptr) return false;
    return control_->showsPlainText() ? control_->plain().canRedo()
                                      : control_->document()->isRedoAvailable();
}

namespace {

// A document out of the control: a plain text's buffer with its history and caret, or Qt's
// rich document, which keeps its own history and saved point.
struct QtDocumentContent final : DocumentContent {
    bool plain = true;
    PlainTextView::Content plainText;
    std::unique_ptr<QTextDocument> rich;
    int anchor = 0;
    int position = 0;
};

}  // namespace

std::unique_ptr<DocumentContent> QtRichTextBox::swapContent(std::unique_ptr<DocumentContent> next) {
    auto taken = std::make_unique<QtDocumentContent>();
    if (control_ == nullptr) return taken;
    taken->plain = control_->showsPlainText();
    if (taken->plain) {
        control_->changeAsProgram([&] { taken->plainText = control_->plain().takeContent(); });
    } else {
        const QTextCursor caret = control_->textCursor();
        taken->anchor = caret.anchor();
        taken->position = caret.position();
        taken->rich.reset(control_->takeDocument());
    }
    auto* shown = dynamic_cast<QtDocumentContent*>(next.get());
    if (shown == nullptr || (shown->plain ? !shown->plainText.buffer : !shown->rich)) {
        showPlainText({}, false);
        return taken;
    }
    if (shown->plain) {
        control_->showPlainView();
        control_->changeAsProgram(
            [&] { control_->plain().showContent(std::move(shown->plainText)); });
        return taken;
    }
    control_->showRichView();
    control_->showRichDocument(shown->rich.release());
    QTextCursor restored(control_->document());
    restored.setPosition(shown->anchor);
    restored.setPosition(shown->position, QTextCursor::KeepAnchor);
    control_->setTextCursor(restored);
    control_->ensureCursorVisible();
    if (highlight_ != nullptr) highlight_->follow();
    return taken;
}

// Both keep the saved point in their history: undo back to it makes the text unmodified.
bool QtRichTextBox::isModified() const {
    if (control_ == nullptr) return false;
    return control_->showsPlainText() ? control_->plain().isModified()
                                      : control_->document()->isModified();
}

void QtRichTextBox::markUnmodified() {
    if (control_ == nullptr) return;
    if (control_->showsPlainText()) {
        control_->plain().markUnmodified();
    } else {
        control_->document()->setModified(false);
    }
}

// As the user's own undo: Qt tells the control's users of the change.
void QtRichTextBox::undo() {
    if (control_ != nullptr) {
        control_->undo();
    }
}

void QtRichTextBox::redo() {
    if (control_ != nullptr) {
        control_->redo();
    }
}

// Every cursor edits the same rich document: the block gathers all of them into one undo step.
void QtRichTextBox::editAsOneStep(const std::function<void()>& edits) {
    if (control_ == nullptr) {
        edits();
        return;
    }
    const bool plain = control_->showsPlainText();
    QTextCursor step(control_->document());
    const auto begin = [&] { plain ? control_->plain().beginStep() : step.beginEditBlock(); };
    const auto end = [&] { plain ? control_->plain().endStep() : step.endEditBlock(); };
    begin();
    try {
        edits();
    } catch (...) {
        end();
        throw;
    }
    end();
}

void QtRichTextBox::selectAll() {
    if (control_ != nullptr) {
        control_->selectAll();
    }
}

QTextCursor QtRichTextBox::matchFrom(const QString& text, int from,
                                     const FindOptions& options) const {
    QTextDocument::FindFlags flags;
    if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWords) flags |= QTextDocument::FindWholeWords;
    if (options.backward) flags |= QTextDocument::FindBackward;
    const QTextDocument& document = *control_->document();
    if (!options.regularExpression) {
        return document.find(text, from, flags);
    }
    // Qt takes the case from the expression, not from the flags.
    const QRegularExpression expression(text, options.matchCase
                                                  ? QRegularExpression::NoPatternOption
                                                  : QRegularExpression::CaseInsensitiveOption);
    // An empty match ("^", "a*") would select nothing and be found again at once: the search
    // steps over it.
    const int step = options.backward ? -1 : 1;
    QTextCursor match = document.find(expression, from, flags);
    while (!match.isNull() && !match.hasSelection()) {
        const int next = match.position() + step;
        if (next < 0 || next >= document.characterCount()) return {};
        match = document.find(expression, next, flags);
    }
    return match;
}

bool QtRichTextBox::isExpression(const std::string& text, const FindOptions& options) {
    return !options.regularExpression || QRegularExpression(fromUtf8(text)).isValid();
}

// Backward, Qt looks for a match that starts before `from`.
FindResult QtRichTextBox::find(const std::string& text, const FindOptions& options) {
    if (control_ == nullptr || text.empty()) {
        return FindResult::NotFound;
    }
    if (!isExpression(text, options)) {
        return FindResult::InvalidExpression;
    }
    const QString wanted = fromUtf8(text);
    if (control_->showsPlainText()) return findInPlain(wanted, options);
    const QTextCursor selection = control_->textCursor();
    const int from = options.backward || options.fromSelectionStart ? selection.selectionStart()
                                                                    : selection.selectionEnd();
    FindResult result = FindResult::Found;
    QTextCursor match = matchFrom(wanted, from, options);
    if (match.isNull()) {
        const int otherEnd = options.backward ? control_->document()->characterCount() - 1 : 0;
        match = matchFrom(wanted, otherEnd, options);
        result = FindResult::FoundAfterWrapping;
    }
    if (match.isNull()) {
        return FindResult::NotFound;
    }
    control_->setTextCursor(match);
    return result;
}

// A search that is short ends here and then; a longer one goes on over a snapshot on a thread
// of its own, so that the window keeps painting and taking keys, and once it has lasted half a
// second the busy window shows with its Cancel. A search started meanwhile (the next key typed
// in the find box) stops it. When the text or the selection changed while it ran, it starts
// again on them: a match is always one of the text shown.
FindResult QtRichTextBox::findInPlain(const QString& text, const FindOptions& options) {
    const PlainTextFind search(text, options);
    if (findInFlight_) findInFlight_->store(true);
    const auto deadline = std::chrono::steady_clock::now() + kFindHereFor;
    bool tooLong = false;
    std::optional<WrappingMatch> found = findWrapping(
        search, control_->plain().buffer(), control_->plain().selection(), options, [&](long) {
            tooLong = std::chrono::steady_clock::now() >= deadline;
            return !tooLong;
        });
    if (tooLong) {
        const auto stop = std::make_shared<std::atomic<bool>>(false);
        findInFlight_ = stop;
        const std::weak_ptr<const bool> alive = alive_;
        for (bool again = true; again;) {
            const PlainTextView& view = control_->plain();
            const text_buffer::TextBuffer* buffer = &view.buffer();
            const std::uint64_t revision = buffer->revision();
            const text_buffer::TextRange selection = view.selection();
            const text_buffer::TextSnapshot snapshot = buffer->snapshot();
            const bool finished = runCancellableWorkWithProgress(
                control_->window(), std::string(kFindingText),
                [&](WorkProgress& progress, const std::atomic<bool>& cancelled) {
                    const auto lines = static_cast<std::uint64_t>(snapshot.lineCount());
                    std::uint64_t read = 0;
                    found = findWrapping(search, snapshot, selection, options, [&](long) {
                        progress.advance(++read, lines + 1);
                        return !cancelled.load(std::memory_order_relaxed) &&
                               !stop->load(std::memory_order_relaxed);
                    });
                });
            // The control may have gone, or shown another text, while the search ran.
            if (alive.expired() || !finished || stop->load() || control_ == nullptr ||
                !control_->showsPlainText()) {
                return FindResult::Cancelled;
            }
            again = &control_->plain().buffer() != buffer || buffer->revision() != revision ||
                    control_->plain().selection() != selection;
        }
        findInFlight_.reset();
    }
    if (!found) return FindResult::NotFound;
    PlainTextView& view = control_->plain();
    view.setSelection(found->match.from, found->match.to());
    view.ensureCursorVisible();
    return found->wrapped ? FindResult::FoundAfterWrapping : FindResult::Found;
}

FindResult QtRichTextBox::replace(const std::string& text, const std::string& replacement,
                                  const FindOptions& options) {
    if (control_ == nullptr || text.empty()) {
        return FindResult::NotFound;
    }
    if (!isExpression(text, options)) {
        return FindResult::InvalidExpression;
    }
    FindOptions forward = options;
    forward.backward = false;
    forward.fromSelectionStart = false;
    if (control_->showsPlainText()) {
        PlainTextView& view = control_->plain();
        const text_buffer::TextRange selection = view.selection();
        // Only the selection's own line can hold a match that is the selection.
        const std::optional<PlainMatch> match =
            PlainTextFind(fromUtf8(text), forward)
                .forward(view.buffer(), selection.from,
                         [&selection](long line) { return line == selection.from.line; });
        if (view.hasSelection() && match && match->from == selection.from &&
            match->to() == selection.to) {
            control_->changeAsProgram([&] { view.insertText(fromUtf8(replacement)); });
        }
        return find(text, forward);
    }
    QTextCursor selection = control_->textCursor();
    if (selection.hasSelection()) {
        const QTextCursor match = matchFrom(fromUtf8(text), selection.selectionStart(), forward);
        if (!match.isNull() && match.selectionStart() == selection.selectionStart() &&
            match.selectionEnd() == selection.selectionEnd()) {
            control_->changeAsProgram([this, &selection, &replacement] {
                selection.beginEditBlock();
                selection.insertText(fromUtf8(replacement));
                selection.endEditBlock();
                control_->setTextCursor(selection);
            });
        }
    }
    return find(text, forward);
}

// Each replacement keeps the format of the text it replaces.
long QtRichTextBox::replaceAll(const std::string& text, const std::string& replacement,
                               const FindOptions& options) {
    if (control_ == nullptr || text.empty() || !isExpression(text, options)) {
        return 0;
    }
    FindOptions forward = options;
    forward.backward = false;
    const QString wanted = fromUtf8(text);
    const QString replacing = fromUtf8(replacement);
    if (control_->showsPlainText()) return replaceAllInPlain(wanted, replacing, forward);
    long count = 0;
    QTextCursor last;
    control_->changeAsProgram([&] {
        QTextCursor step(control_->document());
        step.beginEditBlock();
        for (QTextCursor match = matchFrom(wanted, 0, forward); !match.isNull();
             match = matchFrom(wanted, match.position(), forward)) {
            match.insertText(replacing);
            last = match;
            ++count;
        }
        step.endEditBlock();
        if (count > 0) {
            control_->setTextCursor(last);
        }
    });
    return count;
}

// Line by line: each line with a match is made anew once, whatever its number of matches, and
// the whole is one step of the history.
long QtRichTextBox::replaceAllInPlain(const QString& text, const QString& replacement,
                                      const FindOptions& options) {
    PlainTextView& view = control_->plain();
    const PlainTextFind search(text, options);
    long count = 0;
    std::optional<text_buffer::TextPosition> last;
    control_->changeAsProgram([&] {
        view.beginStep();
        for (long line = 0; line < view.buffer().lineCount(); ++line) {
            const QString original = qStringOf(view.buffer().line(line));
            QString changed;
            long taken = 0;
            search.eachInLine(original, 0, [&](long column, long length) {
                changed += QStringView(original).mid(taken, column - taken);
                changed += replacement;
                taken = column + length;
                last = text_buffer::TextPosition{line, static_cast<long>(changed.size())};
                ++count;
                return true;
            });
            if (taken == 0 && changed.isEmpty()) continue;
            changed += QStringView(original).mid(taken);
            view.setSelection(text_buffer::TextPosition{line, 0},
                              text_buffer::TextPosition{line, static_cast<long>(original.size())});
            view.insertText(changed);
        }
        view.endStep();
        if (last) view.setSelection(*last, *last);
    });
    return count;
}

std::optional<MatchesInLines> QtRichTextBox::findMatches(const std::string& text,
                                                         const FindOptions& options, long firstLine,
                                                         long characters, long limit) const {
    if (!isExpression(text, options)) return std::nullopt;
    if (control_ == nullptr || text.empty()) return MatchesInLines{};
    const PlainTextFind search(fromUtf8(text), options);
    if (control_->showsPlainText()) {
        const text_buffer::TextBuffer& buffer = control_->plain().buffer();
        const auto lineText = [&buffer](long line) {
            const std::u16string_view text = buffer.line(line);
            return QStringView(text.data(), static_cast<qsizetype>(text.size()));
        };
        return matchesInLines(search, buffer.lineCount(), lineText, firstLine, characters, limit);
    }
    const QTextDocument& document = *control_->document();
    const auto blockText = [&document](long line) {
        return document.findBlockByNumber(static_cast<int>(line)).text();
    };
    return matchesInLines(search, document.blockCount(), blockText, firstLine, characters, limit);
}

void QtRichTextBox::highlightMatches(const std::string& text, const FindOptions& options) {
    if (highlight_ != nullptr) highlight_->show(fromUtf8(text), options);
}

long QtRichTextBox::lineCount() const {
    if (control_ == nullptr) return 1;
    return control_->showsPlainText() ? control_->plain().buffer().lineCount()
                                      : control_->document()->blockCount();
}

CaretPlace QtRichTextBox::caretPlace() const {
    if (control_ == nullptr) {
        return {};
    }
    if (control_->showsPlainText()) {
        const text_buffer::TextPosition caret = control_->plain().caret();
        const std::u16string_view line = control_->plain()
                                             .buffer()
                                             .line(caret.line)
                                             .substr(0, static_cast<std::size_t>(caret.column));
        return {caret.line + 1, static_cast<long>(std::count_if(
                                    line.begin(), line.end(),
                                    [](char16_t unit) { return !QChar::isLowSurrogate(unit); })) +
                                    1};
    }
    const QTextCursor caret = control_->textCursor();
    return {caret.blockNumber() + 1L,
            codePointCount(caret.block().text().left(caret.positionInBlock())) + 1};
}

void QtRichTextBox::goToLine(long line) {
    setCaretPlace({line, 1});
}

// The column counts code points; the block's positions count UTF-16 units.
void QtRichTextBox::setCaretPlace(const CaretPlace& place) {
    if (control_ == nullptr) {
        return;
    }
    if (control_->showsPlainText()) {
        PlainTextView& view = control_->plain();
        const long line = std::clamp(place.line, 1L, view.buffer().lineCount()) - 1;
        const QString text = qStringOf(view.buffer().line(line));
        long unit = 0;
        for (long column = 1; column < place.column && unit < text.size(); ++column) {
            unit += text.at(unit).isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
        }
        view.setSelection(text_buffer::TextPosition{line, unit},
                          text_buffer::TextPosition{line, unit});
        view.ensureCursorVisible();
        return;
    }
    const QTextDocument& document = *control_->document();
    const long number = std::clamp(place.line, 1L, static_cast<long>(document.blockCount()));
    const QTextBlock block = document.findBlockByNumber(static_cast<int>(number - 1));
    const QString text = block.text();
    int unit = 0;
    for (long column = 1; column < place.column && unit < text.size(); ++column) {
        unit += text.at(unit).isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
    }
    QTextCursor caret(block);
    caret.setPosition(block.position() + unit);
    control_->setTextCursor(caret);
    control_->ensureCursorVisible();
}

long QtRichTextBox::topLine() const {
    if (control_ == nullptr) {
        return 1;
    }
    if (control_->showsPlainText()) return control_->plain().topLine() + 1;
    return control_->rich().cursorForPosition(QPoint(0, 0)).blockNumber() + 1L;
}

// Scrolled to the end first, the rich view then brings the line into sight at its top.
void QtRichTextBox::setTopLine(long line) {
    if (control_ == nullptr) {
        return;
    }
    if (control_->showsPlainText()) {
        control_->plain().setTopLine(line - 1);
        return;
    }
    const QTextCursor caret = control_->textCursor();
    QTextCursor place(control_->document());
    place.movePosition(QTextCursor::End);
    control_->setTextCursor(place);
    control_->ensureCursorVisible();
    const int number = static_cast<int>(
        std::clamp(line, 1L, static_cast<long>(control_->document()->blockCount())));
    control_->setTextCursor(QTextCursor(control_->document()->findBlockByNumber(number - 1)));
    control_->ensureCursorVisible();
    control_->setTextCursor(caret);
}

void QtRichTextBox::setZoom(int percent) {
    if (control_ != nullptr) {
        control_->setZoom(percent);
    }
}

void QtRichTextBox::setSecret(bool secret) {
    if (control_ != nullptr) {
        control_->setSecret(secret);
    }
}

}  // namespace kestrelle::platform::qt
