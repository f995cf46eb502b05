// SPDX-License-Identifier: MIT
#include "platform/qt/qt_rich_text_box.h"

#include <QFile>
#include <QRegularExpression>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "text/document.h"
#include "text/text_encoding.h"
#include "text/text_form.h"

#include "platform/qt/document_text.h"
#include "platform/qt/loading_progress.h"
#include "platform/qt/rich_text_document.h"
#include "platform/qt/twips.h"

namespace kestrelle::platform::qt {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The length of the piece that starts at `at`: whole characters, and a CR LF kept together,
// which would otherwise break two lines.
std::size_t pieceLength(const std::string& utf8, std::size_t at) {
    std::size_t end = std::min(at + QtRichTextBox::kPlainTextPieceBytes, utf8.size());
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
        ++end;
    }
    if (end < utf8.size() && utf8[end] == '\n' && utf8[end - 1] == '\r') {
        ++end;
    }
    return end - at;
}

// The kept-byte character that a shown U+FFFD stands for, in its character format: the
// format, unlike a list of positions, moves with the text through every edit. A kept byte
// copied or dragged is a U+FFFD, as it shows.
constexpr int kKeptByteProperty = QTextFormat::UserProperty + 1;

bool isKeptByte(QChar c) {
    return text::isKeptByte(c.unicode());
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
    : control_(&control) {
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
    events_.push_back(QObject::connect(&control, &DocumentControl::selectionMoved, &control,
                                       [this] { typeWithoutKeptByte(); }));
}

// Text typed beside a kept byte would take its format, and a U+FFFD typed there would be
// given back as the byte: the caret's format leaves the kept byte out.
void QtRichTextBox::typeWithoutKeptByte() {
    if (!keptBytes_ || control_ == nullptr) {
        return;
    }
    control_->withShown([](auto& view) {
        QTextCharFormat format = view.currentCharFormat();
        if (!view.textCursor().hasSelection() && format.hasProperty(kKeptByteProperty)) {
            format.clearProperty(kKeptByteProperty);
            view.setCurrentCharFormat(format);
        }
    });
}

QtRichTextBox::~QtRichTextBox() {
    for (const QMetaObject::Connection& event : events_) {
        QObject::disconnect(event);
    }
}

// One copy of the raw text, which Qt makes in a single walk of its pieces, is the fastest way
// out: walking the blocks, or the pieces of a selection, finds each in Qt's tree anew, three
// times as slow for a text of 100 MiB (docs/plain-text-view.md).
std::string QtRichTextBox::Text() const {
    if (control_ == nullptr) {
        return {};
    }
    // Room for a second byte at each line's end and a byte order mark: the text is saved in its
    // own memory (text::encodeInPlace).
    constexpr std::size_t kByteOrderMark = 3;
    const auto lineEnds = static_cast<std::size_t>(control_->document()->blockCount());
    return linesAsUtf8(rawShownText(), lineEnds + kByteOrderMark);
}

// The document's raw text with each kept byte as the character that stands for it.
QString QtRichTextBox::rawShownText() const {
    const QTextDocument& document = *control_->document();
    QString text = document.toRawText();
    if (keptBytes_) {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            restoreKeptBytes(block, text, 0);
        }
    }
    return text;
}

// Puts back the kept bytes of a block into `text`, which holds the document from `start` on.
void QtRichTextBox::restoreKeptBytes(const QTextBlock& block, QString& text, int start) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QVariant kept = fragment.fragment().charFormat().property(kKeptByteProperty);
        if (!kept.isValid()) {
            continue;
        }
        const auto keptCharacter = static_cast<char16_t>(kept.toUInt());
        const auto shown = static_cast<char16_t>(text::shownKeptByte(keptCharacter));
        const int end = fragment.fragment().position() + fragment.fragment().length() - start;
        for (int at = fragment.fragment().position() - start; at < end && at < text.size(); ++at) {
            if (text[at] == shown) {
                text[at] = QChar(keptCharacter);
            }
        }
    }
}

// A second paragraph means a line break, which is no space: only a single paragraph of spaces
// is blank, and only that paragraph is looked at.
bool QtRichTextBox::isBlank() const {
    if (control_ == nullptr) {
        return true;
    }
    const QTextDocument& document = *control_->document();
    if (document.blockCount() > 1) {
        return false;
    }
    const QString text = document.firstBlock().text();
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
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
            keptBytes_ = false;
        } else {
            outcome = showPlainText(read.plain, false);
            if (outcome == ShowOutcome::Shown) outcome = ShowOutcome::ShownAsPlainText;
        }
    } else {
        outcome = showPlainText(document.plainText(), text::holdsKeptBytes(document.form()));
    }
    markUnmodified();  // a document shown is where its history starts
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

// Plain text takes the plain-text face, whatever font the caret had. Qt breaks lines at CR LF,
// LF and a lone CR alike; the undo history starts afresh.
ShowOutcome QtRichTextBox::showPlainText(const std::string& utf8, bool keptBytes) {
    control_->showPlainView();
    PlainDocumentEdit& view = control_->plain();
    ShowOutcome outcome = ShowOutcome::Shown;
    control_->changeAsProgram([&] {
        view.setTextCursor(QTextCursor(view.document()));
        view.setCurrentCharFormat(QTextCharFormat());
        view.document()->setDefaultFont(plainTextFont_.value_or(control_->font()));
        keptBytes_ = keptBytes;
        if (utf8.size() <= kPlainTextPieceBytes) {
            const QString text = fromUtf8(utf8);
            view.setPlainText(text);
            markKeptBytes(view, text, 0);
        } else {
            outcome = insertPieceByPiece(view, utf8);
        }
    });
    return outcome;
}

// A long text goes in a piece at a time: the window shows the progress between pieces, the
// user may cancel, and the text is never held whole a second time beside the document's own.
// The view paints nothing meanwhile: a line it had laid out would be laid out anew with each
// piece that adds to it.
ShowOutcome QtRichTextBox::insertPieceByPiece(PlainDocumentEdit& view, const std::string& utf8) {
    view.setPlainText(QString());
    QTextDocument& document = *view.document();
    document.setUndoRedoEnabled(false);
    view.viewport()->setUpdatesEnabled(false);
    ShowOutcome outcome = ShowOutcome::Shown;
    {
        LoadingProgress progress(view);
        QTextCursor end(&document);
        for (std::size_t at = 0; at < utf8.size();) {
            const std::size_t length = pieceLength(utf8, at);
            const QString piece =
                QString::fromUtf8(utf8.data() + at, static_cast<qsizetype>(length));
            const int start = end.position();
            end.insertText(piece);
            markKeptBytes(view, piece, start);
            at += length;
            if (!progress.advance(static_cast<qint64>(at), static_cast<qint64>(utf8.size()))) {
                outcome = ShowOutcome::Cancelled;
                view.setPlainText(QString());
                keptBytes_ = false;
                break;
            }
        }
    }
    document.setUndoRedoEnabled(true);
    view.viewport()->setUpdatesEnabled(true);
    view.setTextCursor(QTextCursor(&document));
    return outcome;
}

// Each kept-byte character of a piece that starts at `start` becomes a U+FFFD that carries it,
// as no undoable edit.
void QtRichTextBox::markKeptBytes(PlainDocumentEdit& view, const QString& piece, int start) {
    if (!keptBytes_) {
        return;
    }
    QTextDocument& document = *view.document();
    const bool undoing = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    int position = start;
    for (qsizetype at = 0; at < piece.size(); ++at, ++position) {
        if (piece[at] == u'\r' && at + 1 < piece.size() && piece[at + 1] == u'\n') {
            ++at;  // one line break in the document
        } else if (isKeptByte(piece[at])) {
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setProperty(kKeptByteProperty, static_cast<unsigned>(piece[at].unicode()));
            cursor.insertText(
                QString(QChar(static_cast<char16_t>(text::shownKeptByte(piece[at].unicode())))),
                format);
        }
    }
    document.setUndoRedoEnabled(undoing);
    view.setTextCursor(QTextCursor(&document));
}

std::string QtRichTextBox::SelText() const {
    return control_ != nullptr ? withNewLines(control_->textCursor().selectedText()).toStdString()
                               : std::string();
}

void QtRichTextBox::setSelText(const std::string& text) {
    if (control_ == nullptr) {
        return;
    }
    control_->changeAsProgram([this, &text] {
        control_->keepingCaretFormat([this, &text] {
            QTextCursor cursor = control_->textCursor();
            cursor.insertText(fromUtf8(text), control_->currentCharFormat());
            control_->setTextCursor(cursor);
        });
    });
}

long QtRichTextBox::SelLength() const {
    return control_ != nullptr ? codePointCount(control_->textCursor().selectedText()) : 0;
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
        control_->document()->setDefaultFont(font);
    }
}

void QtRichTextBox::setSelFontSize(double points) {
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeSelectionFormat(format);
}

void QtRichTextBox::mergeSelectionFormat(const QTextCharFormat& format) {
    if (control_ != nullptr) {
        control_->changeAsProgram([this, &format] { control_->mergeCurrentCharFormat(format); });
    }
}

std::string QtRichTextBox::plainTextFile() const {
    return text::encodeInPlace(Text(), text::TextForm{});
}

void QtRichTextBox::Move(const TwipRect& place) {
    if (control_ != nullptr) {
        control_->place(toPixels(place));
    }
}

const QTextDocument* QtRichTextBox::document() const {
    return control_ != nullptr ? control_->document() : nullptr;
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
    return control_ != nullptr && control_->document()->isUndoAvailable();
}

bool QtRichTextBox::canRedo() const {
    return control_ != nullptr && control_->document()->isRedoAvailable();
}

namespace {

// A document out of the control: Qt's document keeps its own history and saved point.
struct QtDocumentContent final : DocumentContent {
    std::unique_ptr<QTextDocument> document;
    bool plain = true;
    bool keptBytes = false;
    int anchor = 0;
    int position = 0;
};

}  // namespace

std::unique_ptr<DocumentContent> QtRichTextBox::swapContent(std::unique_ptr<DocumentContent> next) {
    auto taken = std::make_unique<QtDocumentContent>();
    if (control_ == nullptr) return taken;
    const QTextCursor caret = control_->textCursor();
    taken->anchor = caret.anchor();
    taken->position = caret.position();
    taken->plain = control_->showsPlainText();
    taken->keptBytes = keptBytes_;
    taken->document.reset(control_->takeDocument());
    auto* shown = dynamic_cast<QtDocumentContent*>(next.get());
    if (shown == nullptr || !shown->document) {
        showPlainText({}, false);
        return taken;
    }
    control_->showTakenDocument(shown->document.release(), shown->plain);
    keptBytes_ = shown->keptBytes;
    QTextCursor restored(control_->document());
    restored.setPosition(shown->anchor);
    restored.setPosition(shown->position, QTextCursor::KeepAnchor);
    control_->setTextCursor(restored);
    control_->ensureCursorVisible();
    return taken;
}

// Qt's document keeps the saved point on its undo stack: undo back to it clears the flag.
bool QtRichTextBox::isModified() const {
    return control_ != nullptr && control_->document()->isModified();
}

void QtRichTextBox::markUnmodified() {
    if (control_ != nullptr) {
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

// Every cursor edits the same document: the block gathers all of them into one undo step.
void QtRichTextBox::editAsOneStep(const std::function<void()>& edits) {
    if (control_ == nullptr) {
        edits();
        return;
    }
    QTextCursor step(control_->document());
    step.beginEditBlock();
    try {
        edits();
    } catch (...) {
        step.endEditBlock();
        throw;
    }
    step.endEditBlock();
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

long QtRichTextBox::lineCount() const {
    return control_ != nullptr ? control_->document()->blockCount() : 1;
}

CaretPlace QtRichTextBox::caretPlace() const {
    if (control_ == nullptr) {
        return {};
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
    return control_->withShown(
        [](auto& view) { return view.cursorForPosition(QPoint(0, 0)).blockNumber() + 1L; });
}

// Scrolled to the end first, the view then brings the line into sight at its top.
void QtRichTextBox::setTopLine(long line) {
    if (control_ == nullptr) {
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
