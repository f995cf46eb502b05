// SPDX-License-Identifier: MIT
// The lock of an open encrypted document: when it comes, what it empties, and the passphrase
// that brings the document back as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "age/age_files.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "editor/find_count.h"
#include "editor/lock_triggers.h"
#include "encrypted_letter.h"
#include "files/bytes.h"
#include "main_window_fixture.h"
#include "platform/message_box.h"

namespace kestrelle::editor_test {
namespace {

using files::bytesOf;
using platform::LockSignal;
using testing::Contains;

constexpr std::int64_t kMinuteMs = 60 * 1000;
constexpr std::int64_t kDefaultIdleMs = editor::LockTriggers::kDefaultIdleMinutes * kMinuteMs;

// The entries and buttons that need the text, all disabled while it is locked.
constexpr const char* kTextEntries[] = {
    "mnuFileSave",    "mnuFileSaveAs",       "mnuFileEncryptForRecipients",
    "mnuFilePrint",   "mnuFilePrintPreview", "mnuEditCut",
    "mnuEditCopy",    "mnuEditPaste",        "mnuEditDelete",
    "mnuEditUndo",    "mnuEditRedo",         "mnuEditSelectAll",
    "mnuEditFind",    "mnuEditFindNext",     "mnuEditFindPrevious",
    "mnuEditReplace", "mnuEditGoToLine"};
constexpr std::string_view kTextButtons[] = {toolbar::kSave, toolbar::kPrint, toolbar::kCut,
                                             toolbar::kCopy, toolbar::kPaste, toolbar::kDelete};

class DocumentLock : public MainWindowTest {
protected:
    // Starts with the letter open: from an encrypted file, or a plain one.
    void openLetter(bool encrypted = true) {
        const std::string path = writeLetter(folder, encrypted);
        if (encrypted) desktop.willTypePassphrase(kPassphrase);
        start();
        desktop.willChooseFile(path);
        window().press("Ctrl+O");
        ASSERT_EQ(main.document().Text(), kLetterShown);
    }
    bool locked() {
        const bool viewShown = desktop.loaded("frmLocked") && desktop.window("frmLocked").visible();
        EXPECT_EQ(viewShown, main.documentLocked());
        EXPECT_EQ(document().visible(), !main.documentLocked());
        return main.documentLocked();
    }
    void unlock() { desktop.window("frmLocked").click("cmdUnlock"); }
    // Two letters, first.txt.age and second.txt.age, encrypted for a key of the identity file
    // mine.key.age (under kPassphrase), which the settings name; the first opened.
    age::Identity openFirstOfTwoLettersForMyKeys() {
        age::Identity mine = writeEncryptedIdentityFile(folder);
        for (const char* name : {"first.txt.age", "second.txt.age"}) {
            const age::EncryptedText made =
                age::encryptKeepingKey(bytesOf(kLetterOnDisk), folder.path(name),
                                       std::vector<age::Recipient>{mine.recipient()});
            EXPECT_EQ(made.result.outcome, age::Outcome::Completed) << made.result.reason;
        }
        desktop.settings().setList("keys/identityFiles", {folder.path("mine.key.age")});
        start();
        desktop.willChooseFile(folder.path("first.txt.age"));
        desktop.willTypePassphrase(kPassphrase);
        window().press("Ctrl+O");
        EXPECT_EQ(main.document().Text(), kLetterShown);
        return mine;
    }
    // The copies' files, without the run's lock.
    std::vector<std::string> recoveryFiles() {
        std::vector<std::string> names;
        if (!std::filesystem::exists(folder.path("state/recovery"))) return names;
        for (const std::string& name : folder.names("state/recovery")) {
            if (!name.ends_with(".lock")) names.push_back(name);
        }
        return names;
    }
};

struct IdleRow {
    const char* name;
    const char* setting;  // none: unset
    std::int64_t idleMs;
};
void PrintTo(const IdleRow& row, std::ostream* out) {
    *out << row.name;
}

class IdleLock : public DocumentLock, public testing::WithParamInterface<IdleRow> {};

// The time counts from the user's last input, not from the opening.
TEST_P(IdleLock, LocksOnceTheUserHasBeenAwayForTheIdleTimeAndNotBefore) {
    if (GetParam().setting)
        desktop.settings().setText(editor::LockTriggers::kIdleMinutesKey, GetParam().setting);
    openLetter();
    const std::int64_t idle = GetParam().idleMs;
    desktop.passTime(idle - 1000);
    desktop.userActs();
    desktop.passTime(idle - 1000);
    EXPECT_FALSE(locked());
    desktop.passTime(1000);
    EXPECT_TRUE(locked());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, IdleLock,
    testing::Values(IdleRow{"TenMinutesByDefault", nullptr, kDefaultIdleMs},
                    IdleRow{"TheMinutesSet", "2", 2 * kMinuteMs},
                    IdleRow{"TenMinutesForASettingThatIsNoNumber", "ten", kDefaultIdleMs},
                    IdleRow{"TenMinutesForANegativeNumber", "-1", kDefaultIdleMs},
                    IdleRow{"TenMinutesForADayOrMore", "1440", kDefaultIdleMs}),
    [](const auto& info) { return std::string(info.param.name); });

// The clock tells the time of day: a pause across midnight counts as the minutes it lasted.
// Each encrypted document locks and unlocks on its own; the screen lock and File > Lock lock
// them all, and a plain one beside them never locks.
TEST_F(DocumentLock, EveryEncryptedDocumentLocksAndEachUnlocksOnItsOwn) {
    openLetter();
    const age::Result made =
        age::encryptFromMemory(files::bytesOf("second secret"), folder.path("second.age"),
                               kPassphrase, files::systemFiles(), {.workFactor = 1});
    ASSERT_EQ(made.outcome, age::Outcome::Completed);
    desktop.willChooseFile(folder.path("second.age"));
    desktop.willTypePassphrase(kPassphrase);
    window().press("Ctrl+O");
    folder.write("plain.txt", "plain words");
    desktop.willChooseFile(folder.path("plain.txt"));
    window().press("Ctrl+O");

    desktop.raiseLockSignal(LockSignal::ScreenLocked);
    EXPECT_FALSE(locked());  // the plain one shows
    EXPECT_EQ(main.document().Text(), "plain words");
    window().clickTab(1);
    EXPECT_TRUE(locked());
    window().clickTab(0);
    EXPECT_TRUE(locked());
    desktop.willTypePassphrase(kPassphrase);
    unlock();
    EXPECT_EQ(main.document().Text(), kLetterShown);
    window().clickTab(1);
    EXPECT_TRUE(locked());  // still: unlocked one by one

    window().clickTab(0);
    window().press("Ctrl+Shift+L");
    EXPECT_TRUE(locked());
}

TEST_F(DocumentLock, APauseAcrossMidnightLocksAfterTheIdleTime) {
    desktop.passTime(12 * 60 * kMinuteMs - 5 * kMinuteMs);  // from noon to 23:55
    openLetter();
    desktop.passTime(kDefaultIdleMs - 1000);
    EXPECT_FALSE(locked());
    desktop.passTime(1000);
    EXPECT_TRUE(locked());
}

TEST_F(DocumentLock, ZeroMinutesNeverLocksByTimeButTheSignalsStillLock) {
    desktop.settings().setText(editor::LockTriggers::kIdleMinutesKey, "0");
    openLetter();
    desktop.passTime(24 * 60 * kMinuteMs);
    EXPECT_FALSE(locked());
    desktop.raiseLockSignal(LockSignal::ScreenLocked);
    EXPECT_TRUE(locked());
}

TEST_F(DocumentLock, APlainDocumentNeverLocks) {
    openLetter(false);
    EXPECT_FALSE(desktop.watchingLockSignals());
    desktop.passTime(24 * 60 * kMinuteMs);
    for (LockSignal signal :
         {LockSignal::ScreenLocked, LockSignal::SessionLocked, LockSignal::Sleeping}) {
        desktop.raiseLockSignal(signal);
    }
    EXPECT_FALSE(locked());
    EXPECT_EQ(main.document().Text(), kLetterShown);
}

class SignalLock : public DocumentLock, public testing::WithParamInterface<LockSignal> {};

// Locked, the program holds no text, no undo history, no secret on the clipboard and nothing
// searched for, and nothing that needs the text can run.
TEST_P(SignalLock, EachSignalLocksAndEmptiesTheDocumentItsHistoryAndTheSecretClipboard) {
    openLetter();
    documentBox().select(14, 3);  // "key"
    window().press("Ctrl+C");
    documentBox().typeAtCaret("door ");
    ASSERT_TRUE(documentBox().canUndo());
    window().press("Ctrl+H");
    window().typeInFindBox("mat");
    window().typeInReplaceBox("rug");
    desktop.passTime(editor::FindCount::kPauseMs);
    ASSERT_NE(window().findCount(), "");
    ASSERT_FALSE(documentBox().highlightedMatches().empty());

    desktop.raiseLockSignal(GetParam());

    ASSERT_TRUE(locked());
    EXPECT_EQ(documentBox().Text(), "");
    EXPECT_FALSE(documentBox().canUndo());
    EXPECT_FALSE(documentBox().canRedo());
    EXPECT_EQ(desktop.clipboard, "");
    EXPECT_FALSE(window().findBarShown());
    EXPECT_EQ(window().findRequest().text, "");
    EXPECT_EQ(window().findRequest().replacement, "");
    EXPECT_EQ(window().findCount(), "");
    EXPECT_EQ(documentBox().highlightedText(), "");
    EXPECT_EQ(desktop.window("frmLocked").textBox("lblLocked").text(), "letter.txt.age is locked.");
    EXPECT_EQ(desktop.window("frmLocked").control("cmdUnlock").text, "Unlock...");
    for (const char* entry : kTextEntries) EXPECT_FALSE(window().menuEnabled(entry)) << entry;
    for (std::string_view button : kTextButtons)
        EXPECT_FALSE(window().buttonEnabled(button)) << button;
    EXPECT_FALSE(desktop.watchingLockSignals());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalLock,
                         testing::Values(LockSignal::ScreenLocked, LockSignal::SessionLocked,
                                         LockSignal::Sleeping),
                         [](const auto& info) {
                             switch (info.param) {
                                 case LockSignal::ScreenLocked:
                                     return std::string("ScreenLocked");
                                 case LockSignal::SessionLocked:
                                     return std::string("SessionLocked");
                                 case LockSignal::Sleeping:
                                     return std::string("Sleeping");
                             }
                             return std::string();
                         });

// The recovery copy is written before the text goes, encrypted: the changes outlive a crash
// while locked.
TEST_F(DocumentLock, UnlockAfterAWrongPassphraseBringsBackTheTextTheCaretAndTheChanges) {
    openLetter();
    documentBox().select(4, 0);
    documentBox().typeAtCaret("dear ");
    ASSERT_EQ(main.DocDirty(), "Y");
    documentBox().select(22, 0);
    const platform::CaretPlace caret = documentBox().caretPlace();
    ASSERT_EQ(caret, (platform::CaretPlace{2, 8}));
    const std::string changed(documentBox().Text());

    desktop.raiseLockSignal(LockSignal::ScreenLocked);
    ASSERT_TRUE(locked());
    const std::vector<std::string> copies = recoveryFiles();
    ASSERT_EQ(copies.size(), 2u);
    const std::string copy = folder.read("state/recovery/" + copies[1]);
    EXPECT_TRUE(age::looksLikeAgeFile(bytesOf(copy)));
    EXPECT_EQ(copy.find("Ann"), std::string::npos);

    desktop.willTypePassphrase("open sesame");
    desktop.willTypePassphrase(kPassphrase);
    unlock();

    EXPECT_FALSE(locked());
    EXPECT_THAT(desktop.messages(), Contains(kIncorrect));
    EXPECT_EQ(desktop.passphraseQuestions().back().prompt, "Passphrase for letter.txt.age:");
    EXPECT_EQ(documentBox().Text(), changed);
    EXPECT_EQ(documentBox().caretPlace(), caret);
    EXPECT_EQ(main.DocDirty(), "Y");
    EXPECT_TRUE(window().menuEnabled("mnuFileSave"));
    EXPECT_TRUE(window().menuEnabled("mnuEditFind"));
    // Watched again, and the idle time counts from the unlock.
    desktop.passTime(kDefaultIdleMs - 1);
    EXPECT_FALSE(locked());
    desktop.passTime(1);
    EXPECT_TRUE(locked());
}

TEST_F(DocumentLock, CancelKeepsItLockedAndUnlockCanBeTriedAgain) {
    openLetter();
    desktop.raiseLockSignal(LockSignal::Sleeping);
    desktop.willCancelPassphrase();
    unlock();
    EXPECT_TRUE(locked());
    EXPECT_EQ(documentBox().Text(), "");

    desktop.willTypePassphrase(kPassphrase);
    unlock();
    EXPECT_FALSE(locked());
    EXPECT_EQ(documentBox().Text(), kLetterShown);
    EXPECT_EQ(main.DocDirty(), "N");
}

// Changes are never saved from a locked document, which holds no text: Close asks to unlock
// first, and goes on only once it is back.
TEST_F(DocumentLock, CloseOfAChangedLockedDocumentUnlocksItBeforeTheSaveQuestion) {
    openLetter();
    documentBox().typeAtCaret("P.S. ");
    desktop.raiseLockSignal(LockSignal::SessionLocked);

    desktop.willCancelPassphrase();
    window().press("Ctrl+W");
    EXPECT_TRUE(locked());
    EXPECT_THAT(desktop.messages(), testing::Not(Contains(kSaveQuestion)));

    desktop.willTypePassphrase(kPassphrase);
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+W");
    EXPECT_THAT(desktop.messages(), Contains(kSaveQuestion));
    EXPECT_FALSE(locked());
    EXPECT_EQ(documentBox().Text(), "");
    EXPECT_FALSE(main.documentEncrypted());
}

TEST_F(DocumentLock, NewOnAnUnchangedLockedDocumentEndsTheLockWithoutAsking) {
    openLetter();
    desktop.raiseLockSignal(LockSignal::SessionLocked);
    const std::size_t asked = desktop.passphraseQuestions().size();
    window().press("Ctrl+N");
    EXPECT_EQ(desktop.passphraseQuestions().size(), asked);
    EXPECT_FALSE(locked());
    EXPECT_FALSE(main.documentEncrypted());
    EXPECT_THAT(recoveryFiles(), testing::IsEmpty());
}

// Had the lock emptied the document while the save question was open, Yes would have saved an
// empty text over the letter.
TEST_F(DocumentLock, ALockDueWhileACommandAsksWaitsForTheCommandsEnd) {
    openLetter();
    documentBox().typeAtCaret("P.S. ");
    desktop.meanwhile([this] { desktop.raiseLockSignal(LockSignal::ScreenLocked); });
    desktop.willChooseFile(folder.path("letter.txt.age"));
    desktop.willTypePassphrase("a new passphrase");
    window().press("Ctrl+Shift+S");

    EXPECT_TRUE(locked());
    const age::DecryptedText saved = age::decryptBytes(
        bytesOf(folder.read("letter.txt.age")), folder.path("letter.txt.age"), "a new passphrase");
    ASSERT_EQ(saved.result.outcome, age::Outcome::Completed) << saved.result.reason;
    EXPECT_EQ(saved.text, "P.S. " + kLetterOnDisk);
    // Sealed under the key of the save.
    desktop.willTypePassphrase("a new passphrase");
    unlock();
    EXPECT_EQ(documentBox().Text(), "P.S. " + kLetterShown);
    EXPECT_EQ(main.DocDirty(), "N");
}

// The recipients window's Save writes the document's text: a lock closes the window, and one
// due while that Save asks for the file waits for the whole text to be written.
TEST_F(DocumentLock, SavingForRecipientsNeverWritesTheEmptiedText) {
    const age::Identity ann = age::Identity::generate();
    openLetter();
    window().choose("mnuFileEncryptForRecipients");
    desktop.raiseLockSignal(LockSignal::ScreenLocked);
    EXPECT_TRUE(locked());
    EXPECT_FALSE(desktop.loaded("frmRecipients"));

    desktop.willTypePassphrase(kPassphrase);
    unlock();
    window().choose("mnuFileEncryptForRecipients");
    desktop.window("frmRecipients").type("txtRecipient", ann.recipient().text);
    desktop.window("frmRecipients").click("cmdAddLine");
    desktop.meanwhile([this] { desktop.raiseLockSignal(LockSignal::ScreenLocked); });
    desktop.willChooseFile(folder.path("for-ann.txt.age"));
    desktop.window("frmRecipients").click("cmdSave");

    EXPECT_TRUE(locked());
    age::Identities anns;
    anns.push_back(age::Identity::x25519(ann.secret().span()));
    const age::DecryptedText saved = age::decryptBytes(bytesOf(folder.read("for-ann.txt.age")),
                                                       folder.path("for-ann.txt.age"), anns);
    ASSERT_EQ(saved.result.outcome, age::Outcome::Completed) << saved.result.reason;
    EXPECT_EQ(saved.text, kLetterOnDisk);
}

// The lock closes the recipients window while it waits on a file dialog or an identity file's
// passphrase: what was read then has no window to go to.
TEST_F(DocumentLock, ALockWhileTheRecipientsWindowWaitsLeavesNothingReachingForTheGoneWindow) {
    const age::Identity mine = writeEncryptedIdentityFile(folder);
    desktop.settings().setList("keys/identityFiles", {folder.path("mine.key.age")});
    folder.write("friends.txt", mine.recipient().text + "\n");
    openLetter();
    for (const char* button : {"cmdAddFile", "cmdAddOwn"}) {
        SCOPED_TRACE(button);
        window().choose("mnuFileEncryptForRecipients");
        desktop.meanwhile([this] { desktop.raiseLockSignal(LockSignal::ScreenLocked); });
        if (std::string_view(button) == "cmdAddFile") {
            desktop.willChooseFile(folder.path("friends.txt"));
        } else {
            desktop.willTypePassphrase(kPassphrase);  // the identity file's
        }
        desktop.window("frmRecipients").click(button);
        EXPECT_TRUE(locked());
        EXPECT_FALSE(desktop.loaded("frmRecipients"));
        desktop.willTypePassphrase(kPassphrase);
        unlock();
        ASSERT_FALSE(locked());
    }
}

// Formatting is not sealed, so an RTF file comes back as its text; Save still asks before it
// writes the file without its formatting.
TEST_F(DocumentLock, AnUnlockedRichTextFileIsNotSavedAsPlainTextUnasked) {
    const std::string rtf = "{\\rtf1\\ansi {\\b Dear Ann,}\\par the key is under the mat.}";
    ASSERT_EQ(age::encryptFromMemory(bytesOf(rtf), folder.path("letter.rtf.age"), kPassphrase,
                                     files::systemFiles(), {.workFactor = 1})
                  .outcome,
              age::Outcome::Completed);
    start();
    desktop.willChooseFile(folder.path("letter.rtf.age"));
    desktop.willTypePassphrase(kPassphrase);
    window().press("Ctrl+O");
    desktop.raiseLockSignal(LockSignal::ScreenLocked);
    desktop.willTypePassphrase(kPassphrase);
    unlock();
    ASSERT_FALSE(locked());

    desktop.willAnswer(platform::Answer::No);  // not as plain text
    window().press("Ctrl+S");
    ASSERT_FALSE(desktop.messages().empty());
    EXPECT_EQ(desktop.messages().back().text, "Save as plain text? The formatting will be lost.");
    const age::DecryptedText kept = age::decryptBytes(bytesOf(folder.read("letter.rtf.age")),
                                                      folder.path("letter.rtf.age"), kPassphrase);
    EXPECT_EQ(kept.text, rtf);
}

// The document window is gone by the close's end: a lock due meanwhile goes with the program.
TEST_F(DocumentLock, ALockDueWhileTheWindowClosesEndsWithTheProgram) {
    openLetter();
    documentBox().typeAtCaret("P.S. ");
    desktop.meanwhile([this] { desktop.raiseLockSignal(LockSignal::ScreenLocked); });
    desktop.willAnswer(platform::Answer::No);
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(desktop.ended());
    EXPECT_FALSE(main.documentLocked());
}

// A document for age keys comes back through the identity files, an encrypted one's passphrase
// asked again: the program kept none of their keys while locked.
TEST_F(DocumentLock, ADocumentForKeysUnlocksWithTheIdentityFiles) {
    const age::Identity mine = writeEncryptedIdentityFile(folder);
    const age::EncryptedText made =
        age::encryptKeepingKey(bytesOf(kLetterOnDisk), folder.path("letter.txt.age"),
                               std::vector<age::Recipient>{mine.recipient()});
    ASSERT_EQ(made.result.outcome, age::Outcome::Completed) << made.result.reason;
    desktop.settings().setList("keys/identityFiles", {folder.path("mine.key.age")});
    start();
    desktop.willChooseFile(folder.path("letter.txt.age"));
    desktop.willTypePassphrase(kPassphrase);
    window().press("Ctrl+O");
    ASSERT_EQ(main.document().Text(), kLetterShown);

    desktop.raiseLockSignal(LockSignal::ScreenLocked);
    ASSERT_TRUE(locked());
    desktop.willTypePassphrase(kPassphrase);
    unlock();
    EXPECT_FALSE(locked());
    EXPECT_EQ(desktop.passphraseQuestions().back().caption, "Open an Identity File");
    EXPECT_EQ(main.document().Text(), kLetterShown);
}

struct LockCommandRow {
    const char* name;
    bool (*give)(fake::FakeMainWindow& window);
};
void PrintTo(const LockCommandRow& row, std::ostream* out) {
    *out << row.name;
}

class LockCommand : public DocumentLock, public testing::WithParamInterface<LockCommandRow> {};

// File > Lock locks at once, and the status bar keeps nothing of what was searched for.
TEST_P(LockCommand, LocksTheEncryptedDocumentNowAndLeavesNoSearchInTheStatusBar) {
    openLetter();
    window().press("Ctrl+F");
    window().typeInFindBox("zebra");
    ASSERT_EQ(window().statusText(), "Cannot find \"zebra\"");

    ASSERT_TRUE(GetParam().give(window()));

    ASSERT_TRUE(locked());
    EXPECT_EQ(window().statusText(), "Press F1 to get Help");
    EXPECT_FALSE(window().menuEnabled("mnuFileLock"));
    EXPECT_FALSE(window().buttonEnabled(toolbar::kLock));
    desktop.willTypePassphrase(kPassphrase);
    unlock();
    ASSERT_FALSE(locked());
    EXPECT_TRUE(window().menuEnabled("mnuFileLock"));
    EXPECT_TRUE(window().buttonEnabled(toolbar::kLock));
}

INSTANTIATE_TEST_SUITE_P(Ways, LockCommand,
                         testing::Values(LockCommandRow{"Shortcut",
                                                        [](fake::FakeMainWindow& window) {
                                                            return window.press("Ctrl+Shift+L");
                                                        }},
                                         LockCommandRow{"ToolbarButton",
                                                        [](fake::FakeMainWindow& window) {
                                                            return window.clickButton(
                                                                toolbar::kLock);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentLock, APlainDocumentHasNothingToLock) {
    openLetter(false);
    EXPECT_FALSE(window().menuEnabled("mnuFileLock"));
    EXPECT_FALSE(window().buttonEnabled(toolbar::kLock));
}

// The identity file's passphrase is asked once for every document for its keys, until the lock.
TEST_F(DocumentLock, DocumentsForTheSameKeysOpenWithOnePassphraseUntilTheLock) {
    openFirstOfTwoLettersForMyKeys();
    desktop.willChooseFile(folder.path("second.txt.age"));
    window().press("Ctrl+O");
    ASSERT_EQ(main.document().Text(), kLetterShown);
    EXPECT_EQ(desktop.passphraseQuestions().size(), 1U);

    window().press("Ctrl+Shift+L");
    ASSERT_TRUE(locked());
    desktop.willTypePassphrase(kPassphrase);
    unlock();
    EXPECT_FALSE(locked());
    EXPECT_EQ(desktop.passphraseQuestions().size(), 2U) << "the lock wiped it";
}

// An identity file given a new passphrase since: the kept one is dropped and the user asked,
// without being told of a wrong passphrase they never typed.
TEST_F(DocumentLock, AKeptPassphraseTheIdentityFileNoLongerTakesIsAskedAgainUntold) {
    const age::Identity mine = openFirstOfTwoLettersForMyKeys();
    std::filesystem::remove(folder.path("mine.key.age"));
    const age::Result again = age::encryptFromMemory(
        age::identityFileText(mine, "now").span(), folder.path("mine.key.age"), "a new passphrase",
        files::systemFiles(), {.workFactor = 1});
    ASSERT_EQ(again.outcome, age::Outcome::Completed) << again.reason;

    desktop.willChooseFile(folder.path("second.txt.age"));
    desktop.willTypePassphrase("a new passphrase");
    window().press("Ctrl+O");
    EXPECT_EQ(main.document().Text(), kLetterShown);
    EXPECT_EQ(desktop.passphraseQuestions().size(), 2U);
    EXPECT_TRUE(desktop.messages().empty());
}

}  // namespace
}  // namespace kestrelle::editor_test
