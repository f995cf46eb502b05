// SPDX-License-Identifier: MIT
#include "platform/qt/qt_rich_text_box.h"

#include <QFile>

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "text/text_form.h"

#include "platform/qt/document_text.h"
#include "platform/qt/rich_text_document.h"
#include "platform/qt/twips.h"

namespace kestrelle::platform::qt {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr char16_t kReplacementCharacter = u'\uFFFD';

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
void raise(std::vector<QMetaObject::Connection>& events, DocumentTextEdit& edit, Signal signal,
           const std::function<void()>& handler) {
    if (handler) {
        events.push_back(QObject::connect(&edit, signal, [handler] { handler(); }));
    }
}

}  // namespace

QtRichTextBox::QtRichTextBox(DocumentTextEdit& edit, const ControlSpec& design) : edit_(&edit) {
    raise(events_, edit, &DocumentTextEdit::mouseReleased, design.mouseUp);
    raise(events_, edit, &DocumentTextEdit::selectionMoved, design.selChange);
    raise(events_, edit, &DocumentTextEdit::editedByUser, design.change);
    if (const auto dropped = design.fileDropped) {
        events_.push_back(QObject::connect(
            &edit, &DocumentTextEdit::fileDropped,
            [dropped](const QString& path) { dropped(QFile::encodeName(path).toStdString()); }));
    }
    events_.push_back(
        QObject::connect(&edit, &QTextEdit::currentCharFormatChanged, &edit,
                         [this](const QTextCharFormat& format) { typeWithoutKeptByte(format); }));
}

// Text typed beside a kept byte would take its format, and a U+FFFD typed there would be
// given back as the byte: the caret's format leaves the kept byte out.
void QtRichTextBox::typeWithoutKeptByte(const QTextCharFormat& format) {
    if (!keptBytes_ || edit_ == nullptr || edit_->textCursor().hasSelection() ||
        !format.hasProperty(kKeptByteProperty)) {
        return;
    }
    QTextCharFormat typed = format;
    typed.clearProperty(kKeptByteProperty);
    edit_->setCurrentCharFormat(typed);
}

QtRichTextBox::~QtRichTextBox() {
    for (const QMetaObject::Connection& event : events_) {
        QObject::disconnect(event);
    }
}

std::string QtRichTextBox::Text() const {
    return shownText().toStdString();
}

// The document's plain text with each kept byte as the character that stands for it.
QString QtRichTextBox::shownText() const {
    if (edit_ == nullptr) {
        return {};
    }
    QString text = plainText(*edit_->document());
    if (!keptBytes_) {
        return text;
    }
    for (QTextBlock block = edit_->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QVariant kept = fragment.fragment().charFormat().property(kKeptByteProperty);
            if (!kept.isValid()) {
                continue;
            }
            const int end = fragment.fragment().position() + fragment.fragment().length();
            for (int at = fragment.fragment().position(); at < end && at < text.size(); ++at) {
                if (text[at] == kReplacementCharacter) {
                    text[at] = QChar(static_cast<char16_t>(kept.toUInt()));
                }
            }
        }
    }
    return text;
}

// A second paragraph means a line break, which is no space: only a single paragraph of spaces
// is blank, and only that paragraph is looked at.
bool QtRichTextBox::isBlank() const {
    if (edit_ == nullptr) {
        return true;
    }
    const QTextDocument& document = *edit_->document();
    if (document.blockCount() > 1) {
        return false;
    }
    const QString text = document.firstBlock().text();
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

void QtRichTextBox::showDocument(const text::DecodedDocument& document) {
    if (edit_ == nullptr) {
        return;
    }
    if (document.isRichText()) {
        showRichText(richTextDocument(document));
        keptBytes_ = false;
        showingPlainText_ = false;
    } else {
        showPlainText(fromUtf8(document.plainText()), document.form().invalidBytesKept);
    }
}

// The document is built apart from the control and then handed to it: built inside it, every
// paragraph would be laid out as it arrives, which costs more than the building. Each paragraph
// goes in as soon as it is read, so the whole model is never held beside the document.
// Should reading fail, the control keeps what it showed.
std::unique_ptr<QTextDocument> QtRichTextBox::richTextDocument(
    const text::DecodedDocument& document) const {
    auto built = std::make_unique<QTextDocument>();
    built->setDefaultFont(edit_->font());
    built->setUndoRedoEnabled(false);
    {
        RichTextWriter writer(*built);
        document.readParagraphs([&writer](text::Paragraph& paragraph) { writer.add(paragraph); });
    }
    built->setUndoRedoEnabled(true);
    return built;
}

// The document's own formatting, in place of whatever the caret had; the undo history starts
// afresh, as for plain text.
void QtRichTextBox::showRichText(std::unique_ptr<QTextDocument> built) {
    // Qt deletes the document that the control made itself, but not one handed to it.
    QTextDocument* previous = edit_->document();
    const bool previousIsOurs = previous->parent() == edit_;
    built->setParent(edit_);
    QTextDocument* shown = built.release();
    edit_->changeAsProgram([this, shown] {
        edit_->setDocument(shown);
        edit_->keepZoom();
    });
    if (previousIsOurs) {
        delete previous;
    }
}

// Plain text takes the control's own font, whatever font the caret had. Qt's setPlainText
// breaks lines at CR LF, LF and a lone CR alike, and forgets the undo history.
void QtRichTextBox::showPlainText(const QString& text, bool keptBytes) {
    edit_->changeAsProgram([this, &text, keptBytes] {
        edit_->setTextCursor(QTextCursor(edit_->document()));
        edit_->setCurrentCharFormat(QTextCharFormat());
        edit_->document()->setDefaultFont(plainTextFont_.value_or(edit_->font()));
        edit_->setPlainText(text);
        showingPlainText_ = true;
        keptBytes_ = keptBytes;
        if (keptBytes) {
            markKeptBytes();
        }
    });
}

// Each kept-byte character becomes a U+FFFD that carries it, as no undoable edit.
void QtRichTextBox::markKeptBytes() {
    QTextDocument& document = *edit_->document();
    const QString raw = document.toRawText();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    for (qsizetype at = 0; at < raw.size(); ++at) {
        if (!isKeptByte(raw[at])) {
            continue;
        }
        cursor.setPosition(static_cast<int>(at));
        cursor.setPosition(static_cast<int>(at) + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setProperty(kKeptByteProperty, static_cast<unsigned>(raw[at].unicode()));
        cursor.insertText(QString(QChar(kReplacementCharacter)), format);
    }
    document.setUndoRedoEnabled(true);
    edit_->setTextCursor(QTextCursor(&document));
}

std::string QtRichTextBox::SelText() const {
    return edit_ != nullptr ? withNewLines(edit_->textCursor().selectedText()).toStdString()
                            : std::string();
}

void QtRichTextBox::setSelText(const std::string& text) {
    if (edit_ == nullptr) {
        return;
    }
    edit_->changeAsProgram([this, &text] {
        edit_->keepingCaretFormat([this, &text] {
            QTextCursor cursor = edit_->textCursor();
            cursor.insertText(fromUtf8(text), edit_->currentCharFormat());
            edit_->setTextCursor(cursor);
        });
    });
}

long QtRichTextBox::SelLength() const {
    return edit_ != nullptr ? codePointCount(edit_->textCursor().selectedText()) : 0;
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
    if (edit_ != nullptr && showingPlainText_) edit_->document()->setDefaultFont(font);
}

void QtRichTextBox::setSelFontSize(double points) {
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeSelectionFormat(format);
}

void QtRichTextBox::mergeSelectionFormat(const QTextCharFormat& format) {
    if (edit_ != nullptr) {
        edit_->changeAsProgram([this, &format] { edit_->mergeCurrentCharFormat(format); });
    }
}

std::string QtRichTextBox::plainTextFile() const {
    return crLfUtf8(shownText()).toStdString();
}

void QtRichTextBox::Move(const TwipRect& place) {
    if (edit_ != nullptr) {
        edit_->setGeometry(toPixels(place));
    }
}

const QTextDocument* QtRichTextBox::document() const {
    return edit_ != nullptr ? edit_->document() : nullptr;
}

void QtRichTextBox::wrapAt(int lineWidthTwips) {
    if (edit_ != nullptr) {
        edit_->wrapAt(toPixels(lineWidthTwips));
    }
}

bool QtRichTextBox::canUndo() const {
    return edit_ != nullptr && edit_->document()->isUndoAvailable();
}

bool QtRichTextBox::canRedo() const {
    return edit_ != nullptr && edit_->document()->isRedoAvailable();
}

// As the user's own undo: Qt tells the control's users of the change.
void QtRichTextBox::undo() {
    if (edit_ != nullptr) {
        edit_->undo();
    }
}

void QtRichTextBox::redo() {
    if (edit_ != nullptr) {
        edit_->redo();
    }
}

// Every cursor edits the same document: the block gathers all of them into one undo step.
void QtRichTextBox::editAsOneStep(const std::function<void()>& edits) {
    if (edit_ == nullptr) {
        edits();
        return;
    }
    QTextCursor step(edit_->document());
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
    if (edit_ != nullptr) {
        edit_->selectAll();
    }
}

QTextCursor QtRichTextBox::matchFrom(const QString& text, int from,
                                     const FindOptions& options) const {
    QTextDocument::FindFlags flags;
    if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWords) flags |= QTextDocument::FindWholeWords;
    if (options.backward) flags |= QTextDocument::FindBackward;
    return edit_->document()->find(text, from, flags);
}

// Backward, Qt looks for a match that starts before `from`.
FindResult QtRichTextBox::find(const std::string& text, const FindOptions& options) {
    if (edit_ == nullptr || text.empty()) {
        return FindResult::NotFound;
    }
    const QString wanted = fromUtf8(text);
    const QTextCursor selection = edit_->textCursor();
    const int from = options.backward || options.fromSelectionStart ? selection.selectionStart()
                                                                    : selection.selectionEnd();
    FindResult result = FindResult::Found;
    QTextCursor match = matchFrom(wanted, from, options);
    if (match.isNull()) {
        const int otherEnd = options.backward ? edit_->document()->characterCount() - 1 : 0;
        match = matchFrom(wanted, otherEnd, options);
        result = FindResult::FoundAfterWrapping;
    }
    if (match.isNull()) {
        return FindResult::NotFound;
    }
    edit_->setTextCursor(match);
    return result;
}

FindResult QtRichTextBox::replace(const std::string& text, const std::string& replacement,
                                  const FindOptions& options) {
    if (edit_ == nullptr || text.empty()) {
        return FindResult::NotFound;
    }
    FindOptions forward = options;
    forward.backward = false;
    forward.fromSelectionStart = false;
    QTextCursor selection = edit_->textCursor();
    if (selection.hasSelection()) {
        const QTextCursor match = matchFrom(fromUtf8(text), selection.selectionStart(), forward);
        if (!match.isNull() && match.selectionStart() == selection.selectionStart() &&
            match.selectionEnd() == selection.selectionEnd()) {
            edit_->changeAsProgram([this, &selection, &replacement] {
                selection.beginEditBlock();
                selection.insertText(fromUtf8(replacement));
                selection.endEditBlock();
                edit_->setTextCursor(selection);
            });
        }
    }
    return find(text, forward);
}

// Each replacement keeps the format of the text it replaces.
long QtRichTextBox::replaceAll(const std::string& text, const std::string& replacement,
                               const FindOptions& options) {
    if (edit_ == nullptr || text.empty()) {
        return 0;
    }
    FindOptions forward = options;
    forward.backward = false;
    const QString wanted = fromUtf8(text);
    const QString replacing = fromUtf8(replacement);
    long count = 0;
    QTextCursor last;
    edit_->changeAsProgram([&] {
        QTextCursor step(edit_->document());
        step.beginEditBlock();
        for (QTextCursor match = matchFrom(wanted, 0, forward); !match.isNull();
             match = matchFrom(wanted, match.position(), forward)) {
            match.insertText(replacing);
            last = match;
            ++count;
        }
        step.endEditBlock();
        if (count > 0) {
            edit_->setTextCursor(last);
        }
    });
    return count;
}

long QtRichTextBox::lineCount() const {
    return edit_ != nullptr ? edit_->document()->blockCount() : 1;
}

CaretPlace QtRichTextBox::caretPlace() const {
    if (edit_ == nullptr) {
        return {};
    }
    const QTextCursor caret = edit_->textCursor();
    return {caret.blockNumber() + 1L,
            codePointCount(caret.block().text().left(caret.positionInBlock())) + 1};
}

void QtRichTextBox::goToLine(long line) {
    if (edit_ == nullptr) {
        return;
    }
    const QTextDocument& document = *edit_->document();
    const long number = std::clamp(line, 1L, static_cast<long>(document.blockCount()));
    edit_->setTextCursor(QTextCursor(document.findBlockByNumber(static_cast<int>(number - 1))));
    edit_->ensureCursorVisible();
}

void QtRichTextBox::setZoom(int percent) {
    if (edit_ != nullptr) {
        edit_->setZoom(percent);
    }
}

}  // namespace kestrelle::platform::qt
