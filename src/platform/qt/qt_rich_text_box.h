// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QTextDocument>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/form_spec.h"
#include "platform/qt/document_control.h"
#include "platform/qt/match_highlight.h"
#include "platform/rich_text_box.h"

namespace kestrelle::platform::qt {

// The document control over its two views; raises the events of its declaration for as long
// as it lives.
class QtRichTextBox final : public RichTextBox {
public:
    // The tallest rich text, in pixels, that the rich view shows. Qt 6.4's rich-text layout
    // never settles on a document that it lays out taller than 2^23 pixels: at 19 pixels a line
    // 435,000 lines settle in 1.4 s and 448,000 keep a core busy for good, at 13 pixels 600,000
    // settle and 700,000 do not. The layout grows with the zoom, to three times at the largest
    // the View menu offers (300 %), and the height is estimated, so a quarter is left spare.
    static constexpr double kTallestRichText = (1 << 23) / 3.0 * 0.75;

    // A plain text's UTF-8 is turned into the buffer's UTF-16 this many bytes at a time, so that
    // the text is never held whole twice beside the buffer's lines.
    static constexpr std::size_t kPlainTextPieceBytes = std::size_t{1} << 20;

    // How long a plain text's find looks on the interface thread before it goes on on a thread of
    // its own: a search this short is no pause, and most end within it.
    static constexpr std::chrono::milliseconds kFindHereFor{4};
    // What the busy window says while a long find goes on.
    static constexpr std::string_view kFindingText = "Searching...";

    QtRichTextBox(DocumentControl& control, const ControlSpec& design);
    ~QtRichTextBox() override;
    QtRichTextBox(const QtRichTextBox&) = delete;
    QtRichTextBox& operator=(const QtRichTextBox&) = delete;

    services::SecretText Text() const override;
    std::function<services::SecretText()> textSnapshot() const override;
    std::function<std::unique_ptr<text::TextPieces>()> textInPieces() const override;
    bool isBlank() const override;
    ShowOutcome showDocument(const text::DecodedDocument& document) override;
    std::string SelText() const override;
    void setSelText(const std::string& text) override;
    long SelLength() const override;
    void setSelFontName(const std::string& name) override;
    void setSelFontSize(double points) override;
    void setPlainTextFont(const std::string& name, double points) override;
    services::SecretText plainTextFile() const override;
    void Move(const TwipRect& place) override;
    bool canUndo() const override;
    bool canRedo() const override;
    void undo() override;
    void redo() override;
    void editAsOneStep(const std::function<void()>& edits) override;
    bool isModified() const override;
    void markUnmodified() override;
    void selectAll() override;
    FindResult find(const std::string& text, const FindOptions& options) override;
    FindResult replace(const std::string& text, const std::string& replacement,
                       const FindOptions& options) override;
    long replaceAll(const std::string& text, const std::string& replacement,
                    const FindOptions& options) override;
    std::optional<MatchesInLines> findMatches(const std::string& text, const FindOptions& options,
                                              long firstLine, long characters,
                                              long limit) const override;
    void highlightMatches(const std::string& text, const FindOptions& options) override;
    long lineCount() const override;
    CaretPlace caretPlace() const override;
    void goToLine(long line) override;
    void setCaretPlace(const CaretPlace& place) override;
    long topLine() const override;
    void setTopLine(long line) override;
    void setZoom(int percent) override;
    void setWrapMode(WrapMode mode) override;
    void setLineNumbersShown(bool shown) override;
    void setSecret(bool secret) override;
    std::unique_ptr<DocumentContent> swapContent(std::unique_ptr<DocumentContent> next) override;

    // The printer's line width, where WrapMode::PrinterWidth breaks lines.
    void setPrinterLineWidth(int lineWidthTwips);
    // What the control shows, for printing; null once its widget is gone. A plain text's is a
    // copy made for the printing, which releasePrintCopy() lets go.
    const QTextDocument* document() const;
    void releasePrintCopy();

private:
    ShowOutcome showPlainText(std::string_view utf8, bool keptBytes);
    QString selectedText() const;
    // A rich text as read: its document, or, when it is too tall for the rich view, none and
    // its plain text.
    struct RichTextRead {
        std::unique_ptr<QTextDocument> rich;
        std::string plain;
    };
    RichTextRead richTextDocument(const text::DecodedDocument& document) const;
    void mergeSelectionFormat(const QTextCharFormat& format);
    // The match of `text` that starts at `from` or after it, or a null cursor.
    QTextCursor matchFrom(const QString& text, int from, const FindOptions& options) const;
    FindResult findInPlain(const QString& text, const FindOptions& options);
    long replaceAllInPlain(const QString& text, const QString& replacement,
                           const FindOptions& options);
    // False for a text to find as a regular expression that is none.
    static bool isExpression(const std::string& text, const FindOptions& options);

    QPointer<DocumentControl> control_;
    // Set to stop the find that runs away from the interface thread, if one does.
    std::shared_ptr<std::atomic<bool>> findInFlight_;
    // Gone with the control: a find whose loop outlived it touches nothing.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    QPointer<MatchHighlight> highlight_;  // the control's child
    std::vector<QMetaObject::Connection> events_;
    std::optional<QFont> plainTextFont_;  // the control's own font until one is set
    // What the print copy was made from.
    struct PrintCopyOf {
        const text_buffer::TextBuffer* buffer = nullptr;
        std::uint64_t revision = 0;
        QFont font;
        bool operator==(const PrintCopyOf&) const = default;
    };
    mutable std::unique_ptr<QTextDocument> printCopy_;
    mutable PrintCopyOf printCopyOf_;
};

}  // namespace kestrelle::platform::qt
