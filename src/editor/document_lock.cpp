// SPDX-License-Identifier: MIT
// frmMain's lock of an open encrypted document: while locked, the program holds its text only
// as an age file under the document's key, and not the key; the passphrase brings it back.

#include <algorithm>
#include <string>
#include <utility>

#include "age/sealed_text.h"
#include "dialogs/ready_text.h"
#include "editor/document_caption.h"
#include "editor/frmMain.h"
#include "files/bytes.h"
#include "services/freed_memory.h"
#include "text/decoded_document.h"

namespace kestrelle::editor {

void frmMain::asCommand(const std::function<void()>& command) {
    if (saveWriting_) return;
    ++commandsRunning_;
    try {
        command();
    } catch (...) {
        --commandsRunning_;
        throw;
    }
    if (--commandsRunning_ > 0) return;
    if (lockWaiting_) lockEveryDocument();
    if (!saveWriting_) {
        for (std::function<void()>& waiting : std::exchange(commandsAfterSave_, {}))
            asCommand(waiting);
    }
}

void frmMain::asCommandOrAfterSave(std::function<void()> command) {
    if (saveWriting_) {
        commandsAfterSave_.push_back(std::move(command));
        return;
    }
    asCommand(command);
}

// Every handler of the main window runs as a command.
platform::MainWindowSpec frmMain::withCommands(platform::MainWindowSpec design) {
    const auto wrap = [this](std::function<void()>& handler) {
        if (!handler) return;
        handler = [this, inner = std::move(handler)] { asCommand(inner); };
    };
    const auto wrapMenus = [&wrap](auto& self, std::vector<platform::MenuSpec>& menus) -> void {
        for (platform::MenuSpec& menu : menus) {
            wrap(menu.click);
            self(self, menu.entries);
        }
    };
    wrapMenus(wrapMenus, design.menus);
    platform::FindBarSpec& findBar = design.findBar;
    for (std::function<void()>* handler :
         {&findBar.findNext, &findBar.findPrevious, &findBar.replace, &findBar.replaceAll}) {
        wrap(*handler);
    }
    // What is typed in the find bar, and its closing, are taken once a Save is written: the
    // count and the marks then follow what the bar shows.
    for (std::function<void()>* handler : {&findBar.change, &findBar.closed}) {
        if (!*handler) continue;
        *handler = [this, inner = std::move(*handler)] { asCommandOrAfterSave(inner); };
    }
    design.buttonClick = [this, inner = std::move(design.buttonClick)](const std::string& key) {
        asCommand([&] { inner(key); });
    };
    for (std::function<void(std::size_t)>* handler :
         {&design.documentChosen, &design.documentCloseAsked}) {
        if (!*handler) continue;
        *handler = [this, inner = std::move(*handler)](std::size_t place) {
            asCommand([&] { inner(place); });
        };
    }
    design.closed = [this, inner = std::move(design.closed)] {
        bool closing = false;  // a command that does not run keeps the window
        asCommand([&] { closing = !inner || inner(); });
        return closing;
    };
    return design;
}

void frmMain::lockDue() {
    if (commandsRunning_ > 0) {
        lockWaiting_ = true;
        return;
    }
    lockEveryDocument();
}

void frmMain::lockEveryDocument() {
    lockWaiting_ = false;
    const std::size_t shown = active_;
    for (std::size_t place = 0; place < documents_.size(); ++place) {
        const Document& open = *documents_[place];
        if (!open.encrypted || !open.key || open.lockedText) continue;
        activate(place);
        lockDocument();
    }
    activate(shown);
}

void frmMain::lockDocument() {
    lockWaiting_ = false;
    if (!doc().encrypted || !doc().key || doc().lockedText) return;
    // Unsaved changes outlive a crash while locked too.
    takeRecoveryCopy();
    settleRecovery();
    platform::RichTextBox& box = document_.RichTextBox1();
    doc().lockedCaret = box.caretPlace();
    doc().topLine = box.topLine();
    doc().lockedText = age::sealWithKey(files::bytesOf(box.Text()), *doc().key);
    // A new content forgets the undo history with it.
    box.setTextRTF("");
    doc().key.reset();
    identityPassphrases_.forgetAll();
    document_.clipboard().clearSecret();
    window_->forgetFindBar();
    findCount_.clear();
    // "Cannot find" quotes what was searched for.
    window_->setStatusText(dialogs::kReadyText);
    // Its Save would write the emptied control.
    if (recipients_ && recipients_->loaded()) recipients_->Unload();
    followEncryptedDocuments();
    document_.window().hide();
    lockedView_.Show(documentName(doc().path), window_->scaleSize());
    showLocked(true);
    // Nothing the heap still keeps of the text's freed blocks.
    services::scrubFreedMemory();
}

bool frmMain::unlockDocument() {
    if (!doc().lockedText) return true;
    std::optional<age::DecryptedText> opened = decryptWithPassphrase(
        *doc().lockedText, doc().path.empty() ? documentName(doc().path) : doc().path);
    if (!opened) return false;
    platform::RichTextBox& box = document_.RichTextBox1();
    // A document the session brought back locked holds its file's bytes, read as Open reads them.
    const text::DecodedDocument shown =
        doc().lockedFile
            ? text::DecodedDocument::fromSecretBytes(std::move(opened->text))
            : text::DecodedDocument::fromSecretText(std::move(opened->text), doc().form);
    if (box.showDocument(shown) == platform::ShowOutcome::Cancelled) {
        return false;  // the user stopped a long text coming back: it stays locked
    }
    if (doc().lockedFile) {
        setDocumentForm(shown.form());
        doc().richText = shown.isRichText();
        doc().lockedFile = false;
    }
    doc().key = std::move(opened->key);
    doc().lockedText.reset();
    // It comes back as its text alone, since formatting is not sealed; an RTF file still asks
    // before Save writes it without its formatting.
    box.setCaretPlace(doc().lockedCaret);
    box.setTopLine(doc().topLine);
    lockedView_.Hide();
    document_.window().show();
    showLocked(false);
    followEncryptedDocuments();
    return true;
}

void frmMain::endLock() {
    if (!doc().lockedText) return;
    doc().lockedText.reset();
    lockedView_.Unload();
    document_.window().show();
    showLocked(false);
}

void frmMain::stopLocking() {
    lockWaiting_ = false;
    lockTriggers_.stop();
}

void frmMain::showLocked(bool locked) {
    if (!locked) {
        document_.showWhetherThereIsText();
        document_.showPasteState();
    }
    showCommandStates();
}

void frmMain::showCommandStates() {
    // The windows are still being made, or already gone.
    if (!window_ || !document_.loaded() || documents_.empty()) return;
    platform::RichTextBox& box = document_.RichTextBox1();
    const CommandFacts facts{
        .locked = doc().lockedText.has_value(),
        .hasText = document_.hasText(),
        .selected = box.SelLength() > 0,
        .clipboardHasText = document_.clipboardHasText(),
        .canUndo = box.canUndo(),
        .canRedo = box.canRedo(),
        .lockable = std::any_of(
            documents_.begin(), documents_.end(),
            [](const auto& document) { return document->encrypted && !document->lockedText; }),
        .keyKind = keyKind(),
    };
    shownCommands_.show(*window_, commandStatesOf(facts));
}

}  // namespace kestrelle::editor
