// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "age/key_files.h"
#include "dialogs/frmDecrypt.h"
#include "dialogs/frmEncrypt.h"
#include "dialogs/frmKeys.h"
#include "dialogs/frmProtect.h"
#include "dialogs/frmRecipients.h"
#include "dialogs/frmUNProtect.h"
#include "editor/RTFPrint.h"
#include "editor/command_states.h"
#include "editor/document.h"
#include "editor/find_count.h"
#include "editor/lock_triggers.h"
#include "editor/locked_view.h"
#include "editor/recent_files.h"
#include "editor/recovery.h"
#include "editor/recovery_offer.h"
#include "editor/session.h"
#include "files/files.h"
#include "files/in_place_files.h"
#include "platform/common_dialog.h"
#include "platform/main_window.h"
#include "platform/platform.h"
#include "platform/platform_error.h"
#include "secret_prompts/identity_files.h"
#include "services/core_dumps.h"
#include "services/secret_text.h"
#include "text/text_encoding.h"
#include "text/text_form.h"
#include "windows/frmAbout.h"

namespace kestrelle::editor {

// The main window: menus, toolbar and status bar around the document window, and the
// commands they run.
class frmMain {
public:
    // Open and Save read and write through `files`.
    explicit frmMain(platform::Platform& platform, files::Files& files = files::systemFiles());
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Run by the welcome window's OK: the main window, then the document window, each loaded
    // and shown.
    void Start();

    void Load();
    void Show();
    RTFPrint& document() { return document_; }
    platform::MainWindow& window() { return *window_; }

    // The active document's: "Y" when it counts as changed, "N" otherwise.
    std::string DocDirty() const { return doc().modified ? "Y" : "N"; }
    // Only "Y" counts as changed.
    void setDocDirty(std::string_view flag) { setModified(flag == "Y"); }

    // The file dialogs. The open dialog's file name is the editor's only memory of a file.
    platform::CommonDialog cdbOpenFile;
    platform::CommonDialog cdbSaveFile;
    // The printer dialog; what is chosen in it goes to the platform's current printer.
    platform::CommonDialog cdbPrint;

    // Opens a file as Open does once its dialog has chosen it, in a tab of its own (or in the
    // new document nobody typed in yet); a file open already is only shown. For a file named
    // when the program starts, dropped onto the window or chosen from the recent files.
    void openFile(const std::string& path);
    // A file the desktop handed the program (a double-click, "kestrelle FILE"): a protected
    // ".kst" file goes to the UNProtect dialog, which it is made for; any other opens as by Open.
    void openFromDesktop(const std::string& path);

    // At start, once the main window shows: the documents open at the last exit come back, in
    // their order, each with its caret, an encrypted one locked; a file that is gone is said
    // once, in the status bar. Not with the setting session/restore "false", nor while no
    // recent files are kept.
    void restoreSession();
    // At start, once the main window shows: the window that lists every recovery copy the runs
    // that have ended left, to be taken back as unsaved documents. Gives whether it shows.
    bool offerRecovery();
    // Run at every edit of the user's. The document counts as changed while it has moved from
    // its saved point (an undo back there makes it unchanged again), except a new document that
    // is still blank. A recovery copy is written once typing pauses for kRecoveryPauseMs, and at
    // least every kRecoveryLongestMs while it goes on.
    void documentEdited();
    // The menu entries and buttons that follow the active document, told from one place after
    // each change.
    void showCommandStates();
    // What the last search said in the status bar ("Cannot find …") goes once the text it
    // searched changes or the find bar closes.
    void forgetFindMessage();
    // The document's text changed, or another document is shown: what the last search said
    // goes, and the find bar counts and marks the matches anew.
    void searchedTextChanged();
    // The document's selection or caret moved: the find bar's count says which match it is.
    void documentSelectionMoved();
    static constexpr int kRecoveryPauseMs = 3000;
    static constexpr int kRecoveryLongestMs = 30000;
    // Waits until the recovery copy on disk is the latest one asked for.
    // The status bar then warns when it could not be written.
    void settleRecovery();

    // True while the document is the text of an encrypted (.age) file: the caption says so, and
    // saving it encrypts it again unless the user asks for plain text.
    bool documentEncrypted() const { return doc().encrypted; }
    // The form of the file last opened, which Save writes the text in: its encoding, byte order
    // mark, line ends and kept bad bytes. A new or emptied document's is the default form.
    const text::TextForm& documentForm() const { return doc().form; }

    // The lock of an open encrypted document (document_lock.cpp), which LockTriggers start. A
    // lock that comes while a command runs waits for its end.
    bool documentLocked() const { return doc().lockedText.has_value(); }
    // Writes the recovery copy, then keeps the text only sealed under the document's key, which
    // goes: the control, its history, the key and the secret clipboard text are emptied, and the
    // locked view takes the document window's place. Only an encrypted document locks.
    void lockDocument();
    // Asks for the passphrase (or opens the identity files) and brings the document back as it
    // was; false, still locked, when the user gave up.
    bool unlockDocument();

    void Form_Load();
    // The user closes the window: the save offer when the document changed, then the end of
    // the program. Gives false, and the program goes on, when the user cancelled or the save
    // failed.
    bool Form_Unload();
    // The document area changed size: the document window follows it.
    void Form_Resize();
    void mnuFile_Click();
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    // Asks a passphrase or recipients first, then opens an empty document encrypted from its
    // first keystroke: its recovery copies are age files, and its Save asks only where.
    void mnuFileNewEncrypted_Click();
    // A plain document with a file is saved encrypted beside it and becomes that file; the
    // plain original is deleted only when the user says so.
    void mnuFileEncryptDocument_Click();
    // A new passphrase, and with it a new header, for a document encrypted with one.
    void mnuFileChangePassphrase_Click();
    // The recipients window for a document encrypted for recipients; its Save writes the file
    // again for those chosen, under a new file key: the ones left out no longer open it.
    void mnuFileChangeRecipients_Click();
    // Closes the active document, after the save offer when it has unsaved changes; the last
    // one closed leaves a new document in its place.
    void mnuFileClose_Click();
    // Closes the document of that tab, as Close does once it is shown.
    void closeDocument(std::size_t place);
    // Shows the document of that tab.
    void activate(std::size_t place);
    void mnuViewNextDocument_Click();
    void mnuViewPreviousDocument_Click();
    // The recipients window, listing whom the document was last encrypted for; its Save then
    // saves the document encrypted for the recipients chosen, which later saves keep.
    void mnuFileEncryptForRecipients_Click();
    // The Keys window: the identity files that open files encrypted for the user.
    void mnuFileKeys_Click();
    // Opens the file at that place of the recent files list, after the save offer; a file that
    // is gone is said so and leaves the list.
    void mnuFileRecent_Click(std::size_t place);
    void mnuFilePrintSetup_Click();
    // Prints the document inside one-inch margins; a printer failure is told, and the
    // program goes on.
    void mnuFilePrint_Click();
    // The pages that Print would print, shown on the screen; nothing reaches the printer.
    void mnuFilePrintPreview_Click();
    void mnuFileExit_Click();
    // Locks the open encrypted document now (lock_commands.cpp).
    void mnuFileLock_Click();
    // The Edit menu opens: Undo and Redo as the document's history allows.
    void mnuEdit_Click();
    void mnuViewFont_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    void mnuEditSelectAll_Click();
    // The find bar, without and with its replace box; the selected text, when it lies within
    // a line, becomes the text to find.
    void mnuEditFind_Click();
    void mnuEditReplace_Click();
    // The find bar's text, after the selection or before it; with nothing to find, the bar.
    void mnuEditFindNext_Click();
    void mnuEditFindPrevious_Click();
    // Asks a line number, from 1 to the document's last line, and puts the caret there.
    void mnuEditGoToLine_Click();
    // The size of the text on the screen, in steps; the printed page keeps its size.
    void mnuViewZoomIn_Click();
    void mnuViewZoomOut_Click();
    void mnuViewNormalSize_Click();
    // How the document's lines break on the screen, and its line numbers: remembered, and
    // shown again at the next start (view_commands.cpp).
    void mnuViewWrapWindow_Click();
    void mnuViewWrapNone_Click();
    void mnuViewWrapPrinter_Click();
    void mnuViewLineNumbers_Click();
    // The wheel turned with Ctrl held over the document: a Zoom In or Out for each notch.
    void zoomByWheel(int notches);
    // The find bar's events. Change finds the text as it is typed: the match grows with it.
    void FindBar_Change();
    void FindBar_FindNext();
    void FindBar_FindPrevious();
    void FindBar_Replace();
    void FindBar_ReplaceAll();
    void FindBar_Closed();
    void mnuProtectProtect_Click();
    void mnuProtectUNProtect_Click();
    void mnuProtectEncrypt_Click();
    void mnuProtectDecrypt_Click();
    void mnuHelpAbout_Click();
    void mnuHelpHelp_Click();
    void Toolbar1_ButtonClick(const std::string& key);

private:
    enum class SaveOffer { Saved, Declined, Abandoned };
    // Saved again in place, an encrypted document keeps its header; to a file chosen in the
    // save dialog, it gets a new one.
    enum class SaveWay { InPlace, ToChosenFile };
    // Runs a command of the user's: a lock due meanwhile waits for its end.
    void asCommand(const std::function<void()>& command);
    // A command that comes from outside the window (a file handed over or dropped, a file
    // changed on disk): while a Save is being written it waits for the Save's end, instead of
    // being lost.
    void asCommandOrAfterSave(std::function<void()> command);
    platform::MainWindowSpec withCommands(platform::MainWindowSpec design);
    // The active document.
    Document& doc() { return *documents_[active_]; }
    const Document& doc() const { return *documents_[active_]; }
    // A new, empty document, not yet among the open ones.
    std::unique_ptr<Document> newDocument();
    void lockDue();
    // Forgets the locked text, when the document it was goes.
    void endLock();
    // The program ends: no lock comes any more, not even one that waits for the command.
    void stopLocking();
    // Locked or unlocked, the commands follow; unlocked, what they follow is learnt again.
    void showLocked(bool locked);
    // Leaves the save as a cancelled save dialog does: silently, with nothing written.
    [[noreturn]] static void abandonSave(const std::string& why);
    SaveOffer offerToSave();
    // The save that a Yes to the save offer makes: in place, or to a file chosen for a new
    // document (a locked one unlocked first). False when nothing was saved.
    bool saveOffered();
    // Save As also offers the form the file is written in.
    bool saveWithDialog(bool offerForm = false);
    bool unsavedWorkSettled();
    // The same for every open document, each shown as it is offered.
    bool allWorkSettled();
    // Every document's recovery copies and secret clipboard text go, and the program ends.
    void endProgram();
    // The document's file is watched from now on, as it is now.
    void watchFileOf(Document& document);
    void fileChangedOnDisk(Document& document);
    // The notice over the active document, while its file changed on disk.
    void showDiskNotice();
    void reloadFromDisk();
    // Writes what restoreSession brings back (0600, in the state folder), or removes it; with
    // `withUnsaved`, the unsaved documents by their recovery copies, which the caller keeps.
    void keepSession(bool withUnsaved);
    // The setting session/keepUnsaved: Exit leaves unsaved documents to their recovery copies.
    bool keepsUnsaved() const;
    bool unsavedLeftToCopies();
    std::vector<FoundCopy>& endedCopies();
    bool restoreUnsaved(const SessionDocument& kept);
    // Opens an encrypted file locked, its bytes read and kept as they are; false when it is no
    // encrypted file.
    bool openLocked(const std::string& path, const platform::CaretPlace& caret, long topLine);
    // The document window, or the locked view, the caption, the tabs and the status bar follow
    // the active document.
    void showActiveDocument();
    void showTabs();
    // A new document in a tab of its own, made the active one.
    void addDocument();
    bool activeIsUntouched() const;
    std::optional<std::size_t> placeOfFile(const std::string& path) const;
    void openInItsTab(const std::string& path);
    // Closes the active document without a word; the next one is shown.
    void closeActiveDocument();
    // Core dumps stay off while an encrypted document is open, and the lock's triggers are
    // watched while one can lock.
    void followEncryptedDocuments();
    // Every open encrypted document locks.
    void lockEveryDocument();
    void rememberFile(const std::string& path);
    // DocDirty, which the window's title shows.
    void setModified(bool modified);
    // The title names the document's file, marks unsaved changes and an encrypted document.
    void showCaption();
    // Save of a document that has a file: written there, asking nothing more.
    bool saveInPlace();
    // Writes the document to `path` in `form`; a failure is told with its reason. The document
    // then has that file and no unsaved changes.
    bool saveTo(const std::string& path, const text::TextForm& form, SaveWay way);
    enum class Overwrite { Agreed, SavedAsCopy, Declined };
    // Before the document's own file is written: when another program changed it since it was
    // read or written, the user says whether to replace it, save a copy elsewhere, or neither.
    Overwrite mayOverwrite(const std::string& path);
    // The form the document is saved in, shown in the status bar.
    void setDocumentForm(const text::TextForm& form);
    std::string printPages();
    void showPrintFailure(const std::string& failure);
    void showRecentFiles();
    bool chooseFileToOpen();
    // False when nothing was opened: the file could not be read, the user gave up its
    // passphrase or cancelled its showing.
    bool readChosenFile();
    std::optional<std::string> readChosenBytes();
    void openFailed(const platform::PlatformError& error);
    void showOpenFailure(const std::string& reason);
    void emptyDocument();
    void setDocumentEncrypted(bool encrypted);
    void takeRecoveryCopy();
    // The status bar's warning while some document's unsaved text cannot be kept.
    void showWhetherTextIsKept(const std::string& refusal = {});
    void keepUnsavedTextAndEnd();
    void discardRecoveryCopy();
    bool recover(const FoundCopy& copy);
    std::optional<age::DecryptedText> decryptWithPassphrase(const std::string& file,
                                                            const std::string& path);
    // Writes the document to `path` in `form`, which becomes its form.
    void saveDocument(const std::string& path, text::TextForm form, SaveWay way);
    services::SecretText documentFileBytes(text::TextForm& form);
    // After a character the form's encoding has no place for, the user may have the file as
    // UTF-8 instead, which then becomes the form; otherwise the save is abandoned.
    void agreeToUtf8(const text::Unencodable& unencodable, text::TextForm& form);
    void saveDocumentText(const std::string& path, std::string_view bytes);
    // The document's text, taken once, written in the form away from the interface thread.
    void writeDocumentText(const std::string& path, text::TextForm& form);
    // `text` is called on the writing's thread.
    std::optional<text::Unencodable> writeTextAway(
        const std::string& path, const text::TextForm& form,
        const std::function<std::unique_ptr<text::TextPieces>()>& text);
    void saveEncryptedDocument(const std::string& path, std::string_view bytes, SaveWay way);
    // A new passphrase, typed twice, rated and checked; none when the user gave up.
    std::optional<platform::TypedPassphrase> askNewPassphrase(const std::string& caption,
                                                              const std::string& prompt);
    // The active document, or a new one, becomes an encrypted note under the key.
    void startEncryptedNote(age::OpenedKey key);
    // Before a plain document goes into a file named ".age": it is encrypted with a passphrase
    // on Yes; false on No, which leaves the name to be chosen again.
    bool encryptsUnderAgeName(const std::string& path);
    void saveForRecipients(const std::vector<age::Recipient>& recipients);
    // Save As's encrypted types (save_as_command.cpp). A name without ".age" gets it; false
    // when the user keeps the file that name would replace.
    bool takesAgeName(std::string& path);
    void saveAsWithPassphrase(const std::string& path, const text::TextForm& form);
    void saveAsForRecipients(const std::string& path, const text::TextForm& form);
    // Change Recipients' save, once the recipients are chosen.
    void changeRecipients(const std::vector<age::Recipient>& recipients);
    // Shows that document, unless it was closed meanwhile: false then.
    bool showOpenDocument(const Document* document);
    // What opens the active document's file, while it has its key.
    std::optional<age::AgeKind> keyKind() const;
    void saveEncryptedForRecipients(const std::string& path, std::string_view bytes);
    // With a path, the dialog works on that file instead of asking for one.
    void startDialog(dialogs::ProtectionDialog& dialog, const std::string& statusText,
                     const std::string& path = {});
    // The dialog of that kind, made when first asked for and kept for the rest of the run.
    template <typename Dialog>
    Dialog& dialog(std::unique_ptr<Dialog>& kept);
    windows::frmAbout& aboutWindow();
    // Made when first asked for, and kept for the rest of the run.
    dialogs::frmRecipients& recipientsWindow();
    void showFindBar(bool replacing);
    void findText(bool backward, bool fromSelectionStart);
    platform::FindOptions findOptions(const platform::FindRequest& request) const;
    void showFindResult(const std::string& text, platform::FindResult result);
    void zoomTo(int percent);
    // The remembered word wrap and line numbers, on the document and in the View menu.
    void showRememberedView();
    void chooseWrap(platform::WrapMode mode);

    platform::Platform& platform_;
    files::Files& files_;
    // Save's: a file in a folder the user cannot write is written in place, its old bytes kept
    // in the state folder meanwhile.
    files::InPlaceWhereNeeded savingFiles_;
    // Declared before the windows inside it, so that it is destroyed after them.
    std::unique_ptr<platform::MainWindow> window_;
    RTFPrint document_;
    std::unique_ptr<windows::frmAbout> about_;
    std::unique_ptr<dialogs::frmProtect> protect_;
    std::unique_ptr<dialogs::frmUNProtect> unprotect_;
    std::unique_ptr<dialogs::frmEncrypt> encrypt_;
    std::unique_ptr<dialogs::frmDecrypt> decrypt_;
    std::unique_ptr<dialogs::frmKeys> keys_;
    std::unique_ptr<dialogs::frmRecipients> recipients_;
    // Whom the save under way encrypts the document for, chosen in the recipients window.
    std::optional<std::vector<age::Recipient>> saveRecipients_;
    // While an encrypted document is open, its text and key stay out of core files.
    std::optional<services::CoreDumpsOff> coreDumpsOff_;
    RecentFiles recentFiles_;
    // The program's recovery copies, held under its lock; each document's are its own.
    RecoveryFolder recoveryFolder_;
    std::unique_ptr<frmRecovery> recoveryOffer_;
    // Claimed once, at the first of the session and the recovery offer that asks.
    std::optional<std::vector<FoundCopy>> endedCopies_;
    // Exit leaves the unsaved documents to their copies (session/keepUnsaved).
    bool unsavedKept_ = false;
    // Told by the copies' threads; it outlives the documents, whose copies call it.
    std::unique_ptr<platform::Wakeup> recoveryWoken_;
    // SIGTERM, SIGHUP and SIGINT write the recovery copies before the program ends.
    std::unique_ptr<platform::EndSignals> endSignals_;
    // The open documents, in the order of their tabs: at least one. The active one is shown.
    std::vector<std::unique_ptr<Document>> documents_;
    ShownCommands shownCommands_;
    std::size_t active_ = 0;
    int zoom_ = 100;  // the documents' size on the screen, in percent
    LockTriggers lockTriggers_;
    frmLocked lockedView_;
    FindCount findCount_;
    // The identity files' passphrases typed since the last lock: the next document for the same
    // keys opens without asking.
    secret_prompts::KeptIdentityPassphrases identityPassphrases_;
    int commandsRunning_ = 0;
    std::vector<std::function<void()>> commandsAfterSave_;
    bool lockWaiting_ = false;
    // While a Save's file is written away from the interface thread, the user may type on, but
    // a command of the user's does nothing: none saves again, closes or switches the document
    // meanwhile. A document typed into meanwhile stays modified after the Save.
    bool saveWriting_ = false;
    bool editedWhileSaving_ = false;
};

}  // namespace kestrelle::editor
