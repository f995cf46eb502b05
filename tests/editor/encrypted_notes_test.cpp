// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "encrypted_letter.h"
#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using files::bytesOf;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kSecret = "Bank login: jdoe / Hunter2!";
constexpr const char* kNewPassphrase = "orbit lantern quarry velvet mosaic";
constexpr auto kPause = editor::frmMain::kRecoveryPauseMs;
// Save As's types, by their place in its dialog.
enum SaveAsType : std::size_t { kPlainType, kPassphraseType, kRecipientsType };

class EncryptedNotes : public MainWindowTest {
protected:
    // Every file under the test's folder, the state folder's recovery copies among them.
    std::vector<std::string> filesHolding(const std::string& marker) {
        std::vector<std::string> holding;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.root())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(file), {}};
            if (bytes.find(marker) != std::string::npos) holding.push_back(entry.path());
        }
        return holding;
    }
    std::string decrypted(const std::string& name, const std::string& passphrase) {
        const age::DecryptedText back =
            age::decryptBytes(bytesOf(folder.read(name)), folder.path(name), passphrase);
        EXPECT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
        return std::string(back.text);
    }
    // The file as the identity opens it; its outcome tells whether it did.
    age::DecryptedText decrypted(const std::string& name, const age::Identity& identity) {
        age::Identities identities;
        identities.push_back(age::Identity::x25519(identity.secret().span()));
        return age::decryptBytes(bytesOf(folder.read(name)), folder.path(name), identities);
    }
    fake::FakeWindow& recipientsWindow() { return desktop.window("frmRecipients"); }
    void addRecipient(const age::Identity& identity) {
        recipientsWindow().type("txtRecipient", identity.recipient().text);
        recipientsWindow().click("cmdAddLine");
    }
    // Typed after the last save: a recovery copy is written, then the next Save.
    void typeAndSaveAgain(const std::string& more) {
        documentBox().typeAtCaret(more);
        desktop.passTime(kPause);
        main.settleRecovery();
        EXPECT_THAT(filesHolding(kSecret), IsEmpty()) << "the recovery copy";
        window().press("Ctrl+S");
    }
};

// A passphrase note could not start out encrypted: a plain recovery copy was written 3 s after
// typing stopped, and a note saved as diary.age was written in clear.
TEST_F(EncryptedNotes, ANoteBornEncryptedNeverReachesTheDiskInClear) {
    start();
    desktop.willChoose("Passphrase...");
    desktop.willTypePassphrase(kNewPassphrase);
    window().choose("mnuFileNewEncrypted");
    ASSERT_TRUE(main.documentEncrypted());
    documentBox().typeAtCaret(kSecret);
    desktop.passTime(kPause);
    main.settleRecovery();
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());

    const std::size_t asked = desktop.passphraseQuestions().size();
    desktop.willChooseFile(folder.path("diary.age"));
    window().press("Ctrl+S");  // only where: the key is the note's since its birth
    EXPECT_EQ(desktop.fileDialogs().back().FileName, desktop.documents + "/Untitled.age");
    EXPECT_EQ(desktop.passphraseQuestions().size(), asked);
    EXPECT_EQ(decrypted("diary.age", kNewPassphrase), kSecret);
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
    EXPECT_EQ(window().caption(), "diary.age (encrypted) \u2014 Kestrelle v1.2");
}

// A plain note saved under a name ending in ".age" is encrypted, or another name is asked.
TEST_F(EncryptedNotes, APlainNoteSavedUnderAnAgeNameIsEncryptedOrNamedAgain) {
    start();
    documentBox().typeAtCaret(kSecret);
    desktop.willChooseFile(folder.path("diary.age"));
    desktop.willAnswer(platform::Answer::No);
    desktop.willChooseFile(folder.path("diary.txt"));
    window().press("Ctrl+Shift+S");
    EXPECT_EQ(desktop.messages().front().text, "Encrypt diary.age with a passphrase?");
    EXPECT_FALSE(folder.exists("diary.age"));
    EXPECT_EQ(folder.read("diary.txt"), kSecret);
    EXPECT_FALSE(main.documentEncrypted());

    // Encrypt This Document: the file beside it, which the document becomes; the plain
    // original goes only when the user says so.
    desktop.willChooseFile(folder.path("diary.txt.age"));
    desktop.willTypePassphrase(kNewPassphrase);
    desktop.willAnswer(platform::Answer::Yes);
    window().choose("mnuFileEncryptDocument");
    EXPECT_EQ(desktop.fileDialogs().back().FileName, folder.path("diary.txt.age"));
    EXPECT_THAT(desktop.messages().back().text, testing::StartsWith("Delete diary.txt? "));
    EXPECT_FALSE(folder.exists("diary.txt"));
    EXPECT_TRUE(main.documentEncrypted());
    EXPECT_EQ(decrypted("diary.txt.age", kNewPassphrase), kSecret);
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
}

// Save As's passphrase type: the passphrase question, then an ".age" file (the name typed
// without it gets it), which the document becomes; no plain byte of it anywhere, its recovery
// copies included, and the next Save asks nothing.
TEST_F(EncryptedNotes, SaveAsWithAPassphraseMakesTheDocumentThatEncryptedFile) {
    start();
    documentBox().typeAtCaret(kSecret);
    desktop.willChooseFile(folder.path("diary"));
    desktop.willSelectFilter(kPassphraseType);
    desktop.willTypePassphrase(kNewPassphrase);
    window().press("Ctrl+Shift+S");

    const platform::PassphraseQuestion& asked = desktop.passphraseQuestions().back();
    EXPECT_EQ(asked.confirmPrompt, "Type it again:");
    EXPECT_TRUE(asked.rate && asked.suggest);
    EXPECT_EQ(decrypted("diary.age", kNewPassphrase), kSecret);
    EXPECT_TRUE(main.documentEncrypted());
    EXPECT_EQ(window().caption(), "diary.age (encrypted) \u2014 Kestrelle v1.2");
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());

    const std::size_t dialogs = desktop.fileDialogs().size();
    const std::size_t questions = desktop.passphraseQuestions().size();
    typeAndSaveAgain(" (more)");
    EXPECT_EQ(desktop.fileDialogs().size(), dialogs);
    EXPECT_EQ(desktop.passphraseQuestions().size(), questions);
    EXPECT_EQ(decrypted("diary.age", kNewPassphrase), std::string(kSecret) + " (more)");
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
    EXPECT_THAT(desktop.messages(), IsEmpty());
}

// Save As's recipients type: the recipients window after the dialog, its Save writing the file
// chosen; a name that gets ".age" replaces a file of that name only when the user says so.
TEST_F(EncryptedNotes, SaveAsForRecipientsWritesTheChosenFileForThemAlone) {
    const age::Identity ann = age::Identity::generate();
    const age::Identity bob = age::Identity::generate();
    folder.write("diary.txt.age", "kept");
    start();
    documentBox().typeAtCaret(kSecret);
    desktop.willChooseFile(folder.path("diary.txt"));
    desktop.willSelectFilter(kRecipientsType);
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+Shift+S");
    EXPECT_EQ(desktop.messages().back().text, "diary.txt.age exists. Replace it?");
    EXPECT_FALSE(desktop.loaded("frmRecipients"));
    EXPECT_EQ(folder.read("diary.txt.age"), "kept");

    desktop.willChooseFile(folder.path("diary.txt"));
    desktop.willSelectFilter(kRecipientsType);
    desktop.willAnswer(platform::Answer::Yes);
    window().press("Ctrl+Shift+S");
    ASSERT_TRUE(desktop.loaded("frmRecipients"));
    EXPECT_EQ(recipientsWindow().control("cmdSave").text, "&Save");  // no dialog follows
    addRecipient(ann);
    const std::size_t dialogs = desktop.fileDialogs().size();
    recipientsWindow().click("cmdSave");

    EXPECT_EQ(desktop.fileDialogs().size(), dialogs);
    const age::DecryptedText opened = decrypted("diary.txt.age", ann);
    ASSERT_EQ(opened.result.outcome, age::Outcome::Completed) << opened.result.reason;
    EXPECT_EQ(opened.text, kSecret);
    EXPECT_EQ(decrypted("diary.txt.age", bob).result.outcome, age::Outcome::WrongPassphrase);
    EXPECT_FALSE(folder.exists("diary.txt"));
    EXPECT_EQ(window().caption(), "diary.txt.age (encrypted) \u2014 Kestrelle v1.2");
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());

    typeAndSaveAgain(" (more)");
    EXPECT_EQ(desktop.fileDialogs().size(), dialogs);
    EXPECT_FALSE(desktop.loaded("frmRecipients"));
    EXPECT_EQ(decrypted("diary.txt.age", ann).text, std::string(kSecret) + " (more)");
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
}

// Change Recipients is on for a document for recipients alone, lists whom it was saved for,
// and writes the file again at once: the recipient taken off no longer opens it.
TEST_F(EncryptedNotes, ChangeRecipientsWritesTheFileForTheNewOnesAlone) {
    const age::Identity ann = age::Identity::generate();
    const age::Identity bob = age::Identity::generate();
    start();
    window().openMenu("mnuFile");
    EXPECT_FALSE(window().menuEnabled("mnuFileChangeRecipients"));
    documentBox().typeAtCaret(kSecret);
    desktop.willChooseFile(folder.path("diary.age"));
    desktop.willSelectFilter(kRecipientsType);
    window().press("Ctrl+Shift+S");
    addRecipient(ann);
    recipientsWindow().click("cmdSave");
    ASSERT_EQ(decrypted("diary.age", ann).result.outcome, age::Outcome::Completed);

    window().openMenu("mnuFile");
    EXPECT_FALSE(window().menuEnabled("mnuFileChangePassphrase"));
    const std::size_t dialogs = desktop.fileDialogs().size();
    ASSERT_TRUE(window().choose("mnuFileChangeRecipients"));
    EXPECT_THAT(recipientsWindow().listBox("lstRecipients").lines(),
                ElementsAre(ann.recipient().text));
    recipientsWindow().select("lstRecipients", 0);
    recipientsWindow().click("cmdRemove");
    addRecipient(bob);
    recipientsWindow().click("cmdSave");

    EXPECT_EQ(desktop.fileDialogs().size(), dialogs);
    EXPECT_THAT(desktop.passphraseQuestions(), IsEmpty());
    const age::DecryptedText opened = decrypted("diary.age", bob);
    ASSERT_EQ(opened.result.outcome, age::Outcome::Completed) << opened.result.reason;
    EXPECT_EQ(opened.text, kSecret);
    EXPECT_EQ(decrypted("diary.age", ann).result.outcome, age::Outcome::WrongPassphrase);
    // The next save keeps the new recipients.
    typeAndSaveAgain(" (more)");
    EXPECT_EQ(decrypted("diary.age", bob).text, std::string(kSecret) + " (more)");
    EXPECT_EQ(decrypted("diary.age", ann).result.outcome, age::Outcome::WrongPassphrase);
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
}

// A note with a passphrase saved for recipients instead: a lock while the recipients window is
// open closes it, writing nothing; once saved, the note is one for recipients.
TEST_F(EncryptedNotes, SaveAsForRecipientsOfANoteWithAPassphraseMakesItOneForThem) {
    const age::Identity ann = age::Identity::generate();
    start();
    desktop.willChoose("Passphrase...");
    desktop.willTypePassphrase(kNewPassphrase);
    window().choose("mnuFileNewEncrypted");
    documentBox().typeAtCaret(kSecret);
    const auto saveAsForAnn = [&] {
        desktop.willChooseFile(folder.path("diary.age"));
        desktop.willSelectFilter(kRecipientsType);
        window().press("Ctrl+Shift+S");
        EXPECT_EQ(desktop.fileDialogs().back().FilterIndex, kPassphraseType);  // its own
        addRecipient(ann);
    };
    saveAsForAnn();
    main.lockDocument();
    EXPECT_FALSE(desktop.loaded("frmRecipients"));
    EXPECT_FALSE(folder.exists("diary.age"));

    desktop.willTypePassphrase(kNewPassphrase);
    ASSERT_TRUE(main.unlockDocument());
    saveAsForAnn();
    recipientsWindow().click("cmdSave");
    const age::DecryptedText opened = decrypted("diary.age", ann);
    ASSERT_EQ(opened.result.outcome, age::Outcome::Completed) << opened.result.reason;
    EXPECT_EQ(opened.text, kSecret);
    window().openMenu("mnuFile");
    EXPECT_TRUE(window().menuEnabled("mnuFileChangeRecipients"));
    EXPECT_FALSE(window().menuEnabled("mnuFileChangePassphrase"));
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
}

// A note for recipients not saved yet: Change Recipients gives it a new key, which its first
// save writes under.
TEST_F(EncryptedNotes, ChangeRecipientsOfANoteNotSavedYetKeysItsFirstSave) {
    const age::Identity ann = age::Identity::generate();
    const age::Identity bob = age::Identity::generate();
    start();
    desktop.willChoose("Recipients...");
    window().choose("mnuFileNewEncrypted");
    EXPECT_EQ(recipientsWindow().control("cmdSave").text, "&Save");  // the note, no dialog
    addRecipient(ann);
    recipientsWindow().click("cmdSave");
    documentBox().typeAtCaret(kSecret);
    window().openMenu("mnuFile");
    ASSERT_TRUE(window().choose("mnuFileChangeRecipients"));
    EXPECT_THAT(recipientsWindow().listBox("lstRecipients").lines(), IsEmpty());
    addRecipient(bob);
    recipientsWindow().click("cmdSave");
    EXPECT_FALSE(folder.exists("diary.age"));

    desktop.willChooseFile(folder.path("diary.age"));
    window().press("Ctrl+S");
    EXPECT_EQ(decrypted("diary.age", bob).text, kSecret);
    EXPECT_EQ(decrypted("diary.age", ann).result.outcome, age::Outcome::WrongPassphrase);
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
}

// The Encrypt a File dialog's file dialog starts at the active document's file, when it has a
// plain one.
TEST_F(EncryptedNotes, EncryptAFileProposesTheActiveDocumentsFile) {
    const std::string path = writeLetter(folder, false);
    start();
    desktop.willCancelFileDialog();
    window().choose("mnuProtectEncrypt");
    EXPECT_EQ(desktop.fileDialogs().back().FileName, "*.txt");

    desktop.willChooseFile(path);
    window().press("Ctrl+O");
    desktop.willCancelFileDialog();
    window().choose("mnuProtectEncrypt");
    EXPECT_EQ(desktop.fileDialogs().back().FileName, path);
    EXPECT_EQ(desktop.fileDialogs().back().DialogTitle, "Choose a Text File");
}

TEST_F(EncryptedNotes, ChangePassphraseWritesTheFileUnderTheNewOneAlone) {
    const std::string path = writeLetter(folder, true);
    start();
    desktop.willChooseFile(path);
    desktop.willTypePassphrase(kPassphrase);
    window().press("Ctrl+O");
    window().openMenu("mnuFile");
    EXPECT_FALSE(window().menuEnabled("mnuFileChangeRecipients"));
    desktop.willTypePassphrase(kNewPassphrase);
    ASSERT_TRUE(window().choose("mnuFileChangePassphrase"));

    EXPECT_EQ(decrypted("letter.txt.age", kNewPassphrase), kLetterOnDisk);
    EXPECT_EQ(
        age::decryptBytes(bytesOf(folder.read("letter.txt.age")), path, kPassphrase).result.outcome,
        age::Outcome::WrongPassphrase);
}

}  // namespace
}  // namespace kestrelle::editor_test
