// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/document_clipboard.h"
#include "platform/form_spec.h"
#include "platform/platform.h"
#include "platform/rich_text_box.h"
#include "platform/window.h"
#include "services/secret_text.h"
#include "text/text_pieces.h"

namespace kestrelle::editor {

class frmMain;

// The document window: one rich-text control, RichTextBox1, whose content is the document,
// laid out at the printer's line width. It runs the edit commands and keeps the main window's
// edit and save entries in step with the document.
class RTFPrint {
public:
    RTFPrint(platform::Platform& platform, frmMain& main);
    ~RTFPrint();
    RTFPrint(const RTFPrint&) = delete;
    RTFPrint& operator=(const RTFPrint&) = delete;

    void Load();
    void Show();
    void Unload();

    void Form_Load();
    void Form_Resize();
    // Takes the main window's whole document area, so that no line of the document lies under
    // the status bar and none of the area stays empty.
    void fitToArea();
    void RichTextBox1_MouseUp();
    void RichTextBox1_SelChange();
    void RichTextBox1_Change();

    // The edit commands of the main window's Edit menu and toolbar.
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    // The user picks the face of plain text, remembered for the next runs; the document, if
    // plain, shows in it at once, and typing goes on in it.
    void choosePlainFont();
    void Undo();
    void Redo();
    void SelectAll();
    // An edit that a command made through the control (a replacement): counted as the user's.
    void editedByCommand();

    // The dialogs and the About window switch its Enabled while they are open.
    platform::Window& window() { return *window_; }
    platform::RichTextBox& RichTextBox1();
    DocumentClipboard& clipboard() { return clipboard_; }

    services::SecretText Text() const;  // the document as plain text
    // The same, made later on any thread (platform::RichTextBox::textSnapshot).
    std::function<services::SecretText()> textSnapshot() const;
    // The same, given a piece at a time (platform::RichTextBox::textInPieces).
    std::function<std::unique_ptr<text::TextPieces>()> textInPieces() const;
    void Clear();  // empties the document, text and formatting
    // Blank: nothing but spaces (code 32 only; tabs and line breaks count as text).
    bool isBlank() const;
    // Save and Print are on while the document has text; gives whether it has.
    bool showWhetherThereIsText();
    bool hasText() const { return hasText_; }
    bool loaded() const { return window_ != nullptr; }
    // Paste, on the toolbar and in the Edit menu, is on while the clipboard holds text.
    void showPasteState();
    bool clipboardHasText() const { return clipboardHasText_; }
    // Undo and Redo, as the control's history allows.
    void showUndoState();
    // The caret's line and column in the status bar.
    void showCaretPlace();

private:
    void bindToPrinter();
    void usePlainFont();
    void countUserEdit();

    platform::Platform& platform_;
    frmMain& main_;
    std::unique_ptr<platform::Window> window_;
    platform::FontSpec plainFont_;
    DocumentClipboard clipboard_;
    // Learnt at an edit and at a click, not at every caret move: one looks through the text,
    // the other asks the desktop.
    bool hasText_ = false;
    bool clipboardHasText_ = false;
};

}  // namespace kestrelle::editor
