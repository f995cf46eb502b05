// SPDX-License-Identifier: MIT
#include "editor/RTFPrint.h"

#include <cstdlib>
#include <optional>
#include <sstream>

#include <string>

#include "editor/frmMain.h"
#include "editor/toolbar_buttons.h"
#include "platform/platform_error.h"
#include "printing/PrintSupport.h"

namespace kestrelle::editor {

namespace {

constexpr platform::ControlName<platform::RichTextBox> kRichText{"RichTextBox1"};

// Typed and pasted text takes this font, and a plain-text document is shown in it.
constexpr const char* kTypingFont = "Courier New";
constexpr double kTypingFontSize = 10;

constexpr int kPrinterMargin = 1440;    // one inch, left and right
constexpr int kLetterLineWidth = 9360;  // Letter paper less one-inch margins

constexpr const char* kPlainFontKey = "plainText/font";  // "Courier New|10"

// The face the user chose for plain text, or the typing font.
platform::FontSpec rememberedPlainFont(const platform::Settings& settings) {
    const std::string stored = settings.text(kPlainFontKey, "");
    const std::size_t bar = stored.rfind('|');
    if (bar != std::string::npos && bar > 0) {
        const double points = std::strtod(stored.c_str() + bar + 1, nullptr);
        if (points > 0) return {.name = stored.substr(0, bar), .points = points};
    }
    return {.name = kTypingFont, .points = kTypingFontSize};
}

}  // namespace

RTFPrint::RTFPrint(platform::Platform& platform, frmMain& main)
    : platform_(platform), main_(main), clipboard_(platform) {}

RTFPrint::~RTFPrint() = default;

void RTFPrint::Load() {
    const platform::TwipSize area = main_.window().scaleSize();
    window_ = platform_.loadWindow({
        .name = "RTFPrint",
        .size = area,
        .border = platform::BorderStyle::None,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls = {{.kind = platform::ControlKind::RichText,
                      .name = kRichText.name,
                      .place = {0, 0, area.width, area.height},
                      .mouseUp = [this] { RichTextBox1_MouseUp(); },
                      .selChange = [this] { RichTextBox1_SelChange(); },
                      .change = [this] { RichTextBox1_Change(); },
                      .fileDropped = [this](const std::string& path) { main_.openFile(path); },
                      .zoomWheeled = [this](int notches) { main_.zoomByWheel(notches); },
                      .accessibleName = "Document"}},
        // No closeRequested: the document window lives as long as the main window.
        .resized = [this] { Form_Resize(); },
        .accessibleName = "Document window",
    });
    Form_Load();
}

void RTFPrint::Show() {
    window_->show();
}

void RTFPrint::Unload() {
    window_.reset();
}

void RTFPrint::Form_Load() {
    const platform::TwipSize area = main_.window().scaleSize();
    window_->move({0, 0, area.width, area.height});
    plainFont_ = rememberedPlainFont(platform_.settings());
    // A plain text is shown in the face it is typed and pasted in: one face, its columns kept.
    usePlainFont();
    bindToPrinter();
    showUndoState();
    showCaretPlace();
}

// Without a usable printer the document is laid out as on Letter paper, without a word to the
// user: there is nothing to be done about it before printing.
void RTFPrint::bindToPrinter() {
    try {
        printing::SetTargetDevice(platform_.printer(), RichTextBox1(), kPrinterMargin,
                                  kPrinterMargin);
        return;
    } catch (const platform::PlatformError&) {
    }
    try {
        platform_.printer().setTargetDevice(RichTextBox1(), kLetterLineWidth);
    } catch (const platform::PlatformError&) {
        // The control then wraps at its own width in every mode.
    }
}

void RTFPrint::fitToArea() {
    if (!window_) return;  // the main window is laid out before the document window loads
    const platform::TwipRect place = window_->place();
    const platform::TwipSize area = main_.window().scaleSize();
    window_->move({place.left, place.top, area.width, area.height});
}

void RTFPrint::Form_Resize() {
    // A platform may report a first size while the window is still being built.
    if (!window_) return;
    const platform::TwipSize area = main_.window().scaleSize();
    RichTextBox1().Move({0, 0, area.width, area.height});
}

// A click changes nothing in the document: it only may have changed what Paste can take.
void RTFPrint::RichTextBox1_MouseUp() {
    showPasteState();
}

void RTFPrint::showPasteState() {
    clipboardHasText_ = !platform_.clipboardText().empty();
    main_.showCommandStates();
}

// Save and Print, on the toolbar and in the menu, follow the document at every change, so that
// Ctrl+S after typing saves instead of doing nothing.
bool RTFPrint::showWhetherThereIsText() {
    hasText_ = !isBlank();
    main_.showCommandStates();
    return hasText_;
}

// Cut, Copy and Delete follow the selection.
void RTFPrint::RichTextBox1_SelChange() {
    main_.showCommandStates();
    showCaretPlace();
    main_.documentSelectionMoved();
}

void RTFPrint::RichTextBox1_Change() {
    countUserEdit();
    showUndoState();
}

void RTFPrint::showUndoState() {
    main_.showCommandStates();
}

void RTFPrint::showCaretPlace() {
    const platform::CaretPlace caret = RichTextBox1().caretPlace();
    main_.window().setPositionText("Ln " + std::to_string(caret.line) + ", Col " +
                                   std::to_string(caret.column));
}

void RTFPrint::editedByCommand() {
    countUserEdit();
    showWhetherThereIsText();
    showUndoState();
}

void RTFPrint::countUserEdit() {
    showWhetherThereIsText();
    main_.searchedTextChanged();
    main_.documentEdited();
}

void RTFPrint::Cut() {
    clipboard_.copy(RichTextBox1().SelText(), main_.documentEncrypted());
    RichTextBox1().setSelText("");
    countUserEdit();
    showUndoState();
}

void RTFPrint::Copy() {
    clipboard_.copy(RichTextBox1().SelText(), main_.documentEncrypted());
}

void RTFPrint::usePlainFont() {
    RichTextBox1().setSelFontName(plainFont_.name);
    RichTextBox1().setSelFontSize(plainFont_.points);
    RichTextBox1().setPlainTextFont(plainFont_.name, plainFont_.points);
}

void RTFPrint::choosePlainFont() {
    const std::optional<platform::FontSpec> chosen = platform_.askFont(plainFont_);
    if (!chosen) return;
    plainFont_ = *chosen;
    std::ostringstream stored;
    stored << plainFont_.name << '|' << plainFont_.points;
    platform_.settings().setText(kPlainFontKey, stored.str());
    usePlainFont();
}

// The font is set on the selection before it is replaced: one step of the history with it.
void RTFPrint::Paste() {
    platform::RichTextBox& box = RichTextBox1();
    box.editAsOneStep([this, &box] {
        box.setSelFontName(plainFont_.name);
        box.setSelFontSize(plainFont_.points);
        box.setSelText(platform_.clipboardText());
    });
    countUserEdit();
    showUndoState();
}

void RTFPrint::Delete() {
    RichTextBox1().setSelText("");
    countUserEdit();
    showUndoState();
}

// The control raises Change for these, as for the user's own undo.
void RTFPrint::Undo() {
    RichTextBox1().undo();
    showUndoState();
}

void RTFPrint::Redo() {
    RichTextBox1().redo();
    showUndoState();
}

void RTFPrint::SelectAll() {
    RichTextBox1().selectAll();
}

platform::RichTextBox& RTFPrint::RichTextBox1() {
    return window_->control(kRichText);
}

services::SecretText RTFPrint::Text() const {
    return window_->control(kRichText).Text();
}

std::function<services::SecretText()> RTFPrint::textSnapshot() const {
    return window_->control(kRichText).textSnapshot();
}

std::function<std::unique_ptr<text::TextPieces>()> RTFPrint::textInPieces() const {
    return window_->control(kRichText).textInPieces();
}

void RTFPrint::Clear() {
    RichTextBox1().setTextRTF("");
    showUndoState();
    showCaretPlace();
}

// Asked at every keystroke: the control answers without making the whole text.
bool RTFPrint::isBlank() const {
    return window_->control(kRichText).isBlank();
}

}  // namespace kestrelle::editor
