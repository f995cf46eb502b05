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
    edit_->changeAsProgram([this, shown] { edit_->setDocument(shown); });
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
        edit_->setPlainText(text);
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
        edit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
        edit_->setLineWrapColumnOrWidth(toPixels(lineWidthTwips));
    }
}

}  // namespace kestrelle::platform::qt
