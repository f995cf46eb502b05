// SPDX-License-Identifier: MIT
// The Keys window and Encrypt for Recipients, told as the user's stories: identities made and
// added, recipients gathered and refused, the document saved for them and opened again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "age/key_files.h"
#include "age/keys.h"
#include "encrypted_letter.h"
#include "files/bytes.h"
#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using files::bytesOf;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Drives the Keys window and the recipients window from the main window's menu against a fake
// desktop and a temporary folder. The identity files known to the user are a list in the settings
// under this key: the Keys window adds to it, and opening an encrypted document or adding one's
// own recipients reads it. File choices, passphrases and answers are queued before the click that
// uses them. What was saved is checked by decrypting the file with the identities themselves,
// apart from the windows.
constexpr const char* kIdentityFiles = "keys/identityFiles";

// The helpers look the windows up by name on each call, so a test can close a window and open it
// again without holding a stale reference.
class AgeKeys : public MainWindowTest {
protected:
    // An identity file of a fresh identity in the folder, as keygen writes it.
    age::Identity writeIdentityFile(const std::string& name) {
        age::Identity identity = age::Identity::generate();
        const age::SecureBytes text = age::identityFileText(identity, "now");
        // The text is a buffer of bytes, so its size is passed along and no closing zero is relied
        // on.
        folder.write(name, std::string(reinterpret_cast<const char*>(text.data()), text.size()));
        return identity;
    }
    fake::FakeWindow& keysWindow() { return desktop.window("frmKeys"); }
    fake::FakeWindow& recipientsWindow() { return desktop.window("frmRecipients"); }
    std::vector<std::string> listed() {
        return recipientsWindow().listBox("lstRecipients").lines();
    }
    void addLine(const std::string& line) {
        recipientsWindow().type("txtRecipient", line);
        recipientsWindow().click("cmdAddLine");
    }
    // Whether the file opens with the identity and gives the text.
    void expectOpensWith(const std::string& name, const age::Identity& identity,
                         const std::string& text) {
        age::Identities identities;
        // Builds a second identity from the secret bytes, which leaves the caller's own in place
        // for further checks. It reads them as an X25519 key, so the helper does not suit a
        // post-quantum identity.
        identities.push_back(age::Identity::x25519(identity.secret().span()));
        const age::DecryptedText back =
            age::decryptBytes(bytesOf(folder.read(name)), folder.path(name), identities);
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
        EXPECT_EQ(back.text, text);
    }
};

TEST_F(AgeKeys, KeysWindowMakesAnIdentityFileOfItsOwnersAloneAndNeverReplacesAFile) {
    start();
    ASSERT_TRUE(window().choose("mnuFileKeys"));
    EXPECT_TRUE(keysWindow().visible());
    // The document stays disabled as long as the window is open, and closing it at the end must
    // enable it again.
    EXPECT_FALSE(document().enabled());
    desktop.willChooseFile(folder.path("key.txt"));
    keysWindow().click("cmdNew");

    const std::string made = folder.read("key.txt");
    // The permissions are compared as a whole, so a single extra bit for the group or for others
    // fails.
    EXPECT_EQ(std::filesystem::status(folder.path("key.txt")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_THAT(made, StartsWith("# created: "));
    // The asker is empty because the new file has to be readable without a passphrase.
    const age::Identities identities =
        age::parseIdentities(bytesOf(made), "key.txt", age::PassphraseAsker{});
    ASSERT_EQ(identities.size(), 1U);
    // The kind offered first, and taken when the user leaves the choice as it is.
    const platform::DialogChoice& kinds = desktop.fileDialogs().back().Choices.at(0);
    EXPECT_THAT(kinds.options.at(0), StartsWith("Post-quantum"));
    EXPECT_EQ(kinds.selected, 0U);
    EXPECT_EQ(identities.front().kind(), age::KeyKind::PostQuantum);
    const std::string publicKey = identities.front().recipient().text;
    EXPECT_THAT(publicKey, StartsWith("age1pq1"));
    // The line breaks on both sides make sure that the key stands on a comment line of its own.
    EXPECT_THAT(made, HasSubstr("\n# public key: " + publicKey + "\n"));
    EXPECT_THAT(desktop.settings().list(kIdentityFiles), ElementsAre(folder.path("key.txt")));
    EXPECT_THAT(keysWindow().listBox("lstIdentities").lines(), ElementsAre(folder.path("key.txt")));
    EXPECT_EQ(keysWindow().listBox("lstIdentities").selected(), 0U);
    EXPECT_EQ(keysWindow().textBox("txtPublicKey").text(), publicKey);
    EXPECT_TRUE(keysWindow().control("txtPublicKey").locked);
    keysWindow().click("cmdCopy");
    EXPECT_EQ(desktop.clipboard, publicKey);
    // Only the public half is copied, so the clipboard must not be told that it holds a secret.
    EXPECT_FALSE(desktop.clipboardSecret);

    folder.write("notes.txt", "my notes");
    // One is an identity file already in the list, the other has nothing to do with keys; both
    // must be refused alike and keep their bytes.
    for (const char* name : {"key.txt", "notes.txt"}) {
        SCOPED_TRACE(name);
        desktop.willChooseFile(folder.path(name));
        keysWindow().click("cmdNew");
        ASSERT_FALSE(desktop.messages().empty());
        EXPECT_THAT(desktop.messages().back().text,
                    AllOf(StartsWith("An error was encountered while attempting to make the "
                                     "identity file.\n"),
                          HasSubstr("exists already")));
    }
    EXPECT_EQ(folder.read("key.txt"), made);
    EXPECT_EQ(folder.read("notes.txt"), "my notes");
    // A refused file must not get into the settings either, nor key.txt a second time.
    EXPECT_THAT(desktop.settings().list(kIdentityFiles), ElementsAre(folder.path("key.txt")));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"key.txt", "notes.txt"}));

    keysWindow().click("cmdClose");
    EXPECT_FALSE(desktop.loaded("frmKeys"));
    EXPECT_TRUE(document().enabled());
}

TEST_F(AgeKeys, KeysWindowMakesAClassicIdentityWhenThatKindIsChosen) {
    start();
    window().choose("mnuFileKeys");
    desktop.willChooseFile(folder.path("old.txt"));
    // Choices are counted from 0, so 1 takes the second kind, the one whose label is checked at
    // the end of the test.
    desktop.willPickChoices({1});
    keysWindow().click("cmdNew");
    const age::Identities identities =
        age::parseIdentities(bytesOf(folder.read("old.txt")), "old.txt", age::PassphraseAsker{});
    ASSERT_EQ(identities.size(), 1U);
    EXPECT_EQ(identities.front().kind(), age::KeyKind::X25519);
    EXPECT_EQ(keysWindow().textBox("txtPublicKey").text(), identities.front().recipient().text);
    EXPECT_THAT(desktop.fileDialogs().back().Choices.at(0).options.at(1), StartsWith("Classic"));
}

TEST_F(AgeKeys, KeysWindowAddsAnIdentityFileOnlyWhenItHoldsAnIdentity) {
    const age::Identity mine = writeIdentityFile("mine.txt");
    folder.write("notes.txt", "my notes\n");
    start();
    window().choose("mnuFileKeys");
    desktop.willChooseFile(folder.path("notes.txt"));
    keysWindow().click("cmdAdd");
    // The exact count shows that the file was refused with one message, not with one for each line
    // or step.
    ASSERT_EQ(desktop.messages().size(), 1U);
    EXPECT_THAT(desktop.messages().back().text,
                AllOf(StartsWith("The file cannot be used as an identity file.\n"),
                      HasSubstr("is not an age identity")));
    EXPECT_THAT(desktop.settings().list(kIdentityFiles), IsEmpty());

    // A FIFO kept the program waiting for a writer for good: it is refused at once, as Open
    // refuses one, and read, as every key file, under the busy window.
    ASSERT_EQ(::mkfifo(folder.path("pipe.txt").c_str(), 0600), 0);
    desktop.willChooseFile(folder.path("pipe.txt"));
    keysWindow().click("cmdAdd");
    ASSERT_EQ(desktop.messages().size(), 2U);
    EXPECT_THAT(desktop.messages().back().text, HasSubstr("not a regular file"));
    // The busy notice has to come before the refusal, which shows that the reading itself ran
    // under it.
    EXPECT_TRUE(fake::inOrder(desktop.journal(), {"busy Reading the key file...",
                                                  "message " + desktop.messages().back().text}));
    EXPECT_THAT(desktop.settings().list(kIdentityFiles), IsEmpty());

    desktop.willChooseFile(folder.path("mine.txt"));
    keysWindow().click("cmdAdd");
    EXPECT_THAT(desktop.settings().list(kIdentityFiles), ElementsAre(folder.path("mine.txt")));
    EXPECT_EQ(keysWindow().textBox("txtPublicKey").text(), mine.recipient().text);

    // An identity file encrypted with a passphrase: asked once, as it is added.
    const age::Identity other = writeIdentityFile("other.txt");
    // In age the scrypt work factor is a power of two, so 1 means just two rounds and the test
    // does not wait for a costly key derivation.
    const age::Result encrypted =
        age::encryptFromMemory(bytesOf(folder.read("other.txt")), folder.path("other.txt.age"),
                               "open sesame", files::systemFiles(), {.workFactor = 1});
    ASSERT_EQ(encrypted.outcome, age::Outcome::Completed) << encrypted.reason;
    desktop.willChooseFile(folder.path("other.txt.age"));
    desktop.willTypePassphrase("open sesame");
    keysWindow().click("cmdAdd");
    // The file is checked, listed and its key shown, all for one question; reading it again for
    // the key would ask twice.
    EXPECT_EQ(desktop.passphraseQuestions().size(), 1U);
    EXPECT_EQ(keysWindow().textBox("txtPublicKey").text(), other.recipient().text);
    // mine.txt holds index 0, so the file just added is at 1 and has become the selection.
    EXPECT_EQ(keysWindow().listBox("lstIdentities").selected(), 1U);

    // Shown again, the window lists the files of the settings; a selection shows its key.
    keysWindow().pressCloseBox();
    window().choose("mnuFileKeys");
    // The list is back but nothing is selected yet, so there is no key to show.
    EXPECT_EQ(keysWindow().textBox("txtPublicKey").text(), "");
    EXPECT_EQ(keysWindow().listBox("lstIdentities").lines().size(), 2U);
    keysWindow().select("lstIdentities", 0);
    EXPECT_EQ(keysWindow().textBox("txtPublicKey").text(), mine.recipient().text);
}

// Each refused line is told with age's reason for it, and the list stays as it was.
TEST_F(AgeKeys, RecipientsWindowRefusesLinesAgeKeysCannotUseSayingWhy) {
    const age::Identity theirs = age::Identity::generate();
    start();
    window().choose("mnuFileEncryptForRecipients");
    EXPECT_FALSE(document().enabled());
    // Spaces in front and a line break behind, as a pasted line may have, are dropped: the list
    // holds the bare recipient.
    addLine("  " + theirs.recipient().text + "\r\n");
    EXPECT_THAT(listed(), ElementsAre(theirs.recipient().text));
    // An accepted line empties the box for the next one.
    EXPECT_EQ(recipientsWindow().textBox("txtRecipient").text(), "");

    // Each row pairs a line with a part of the reason expected, so the rest of the wording may
    // change freely. The last row is a valid recipient, refused only for the company it would keep
    // in the list.
    const struct {
        std::string line;
        std::string reason;
    } rows[] = {
        {"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7 me@host", "ssh-ed25519 keys only"},
        {"age1pq1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
         "not a valid post-quantum age recipient"},
        {"hello there", "is not an age recipient"},
        // A post-quantum recipient beside the classical one already listed.
        {age::Identity::generatePostQuantum().recipient().text,
         std::string(age::kMixedRecipientsRefusal)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        addLine(row.line);
        ASSERT_FALSE(desktop.messages().empty());
        EXPECT_THAT(desktop.messages().back().text,
                    AllOf(StartsWith("The Recipient cannot be used.\n"), HasSubstr(row.reason)));
        EXPECT_EQ(desktop.messages().back().title, "Encrypt for Recipients");
        // Still the one recipient added before the table, whichever row has just been refused.
        EXPECT_THAT(listed(), ElementsAre(theirs.recipient().text));
    }
    // Enter in the box adds what it holds, as Add does.
    const age::Identity others = age::Identity::generate();
    recipientsWindow().type("txtRecipient", others.recipient().text);
    recipientsWindow().pressEnter("txtRecipient");
    EXPECT_THAT(listed(), ElementsAre(theirs.recipient().text, others.recipient().text));
    EXPECT_EQ(recipientsWindow().textBox("txtRecipient").text(), "");
    recipientsWindow().click("cmdCancel");
    EXPECT_TRUE(document().enabled());
}

// Recipients come from a recipients file, the user's own identity files and pasted lines, each
// once; one is removed; Save writes the document for them, and it opens with the identity.
TEST_F(AgeKeys, DocumentSavedForRecipientsOpensWithTheIdentityAndKeepsThem) {
    // Only this identity gets a file, since it stands for the user's own; the other three live in
    // memory.
    const age::Identity mine = writeIdentityFile("mine.txt");
    const age::Identity ann = age::Identity::generate();
    const age::Identity bob = age::Identity::generate();
    const age::Identity carol = age::Identity::generate();
    // The comment and the empty line must be skipped without a complaint, leaving two recipients.
    folder.write("friends.txt",
                 "# my friends\n" + ann.recipient().text + "\n\n" + bob.recipient().text + "\n");
    desktop.settings().setList(kIdentityFiles, {folder.path("mine.txt")});
    start();
    documentBox().typeAtCaret(kLetterShown);
    // Marked as changed by hand, so that the "N" expected after the save shows that saving cleared
    // it.
    main.setDocDirty("Y");

    window().choose("mnuFileEncryptForRecipients");
    EXPECT_THAT(listed(), IsEmpty());
    desktop.willChooseFile(folder.path("friends.txt"));
    recipientsWindow().click("cmdAddFile");
    recipientsWindow().click("cmdAddOwn");
    addLine(carol.recipient().text);
    // Already in the list from friends.txt, so it must not appear a second time.
    addLine(ann.recipient().text);
    // The order is that of adding: two from the file, then the user's own, then the pasted one.
    EXPECT_THAT(listed(), ElementsAre(ann.recipient().text, bob.recipient().text,
                                      mine.recipient().text, carol.recipient().text));
    // Counted from 0, so this is Bob, who must not be able to open the file later.
    recipientsWindow().select("lstRecipients", 1);
    recipientsWindow().click("cmdRemove");
    EXPECT_THAT(listed(),
                ElementsAre(ann.recipient().text, mine.recipient().text, carol.recipient().text));
    desktop.willChooseFile(folder.path("letter.txt.age"));
    recipientsWindow().click("cmdSave");

    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_FALSE(desktop.loaded("frmRecipients"));
    // The save dialog proposed the encrypted file's name.
    EXPECT_EQ(desktop.fileDialogs().back().FileName, "documents-folder/Untitled.txt.age");
    EXPECT_TRUE(main.documentEncrypted());
    EXPECT_EQ(main.DocDirty(), "N");
    // The text as the file holds it, with CRLF at the end of each line.
    const std::string shownOnDisk = "Dear Ann,\r\nthe key is under the mat.\r\n";
    for (const age::Identity* identity : {&ann, &mine, &carol})
        expectOpensWith("letter.txt.age", *identity, shownOnDisk);
    // Bob's identity is tried apart from the loop because expectOpensWith demands success.
    age::Identities bobs;
    bobs.push_back(age::Identity::x25519(bob.secret().span()));
    // An identity that fits none of the recipients gives the same outcome as a wrong passphrase.
    EXPECT_EQ(age::decryptBytes(bytesOf(folder.read("letter.txt.age")),
                                folder.path("letter.txt.age"), bobs)
                  .result.outcome,
              age::Outcome::WrongPassphrase);

    // The next Save goes to the same recipients, asking nothing.
    documentBox().typeAtCaret("P.S. ");
    main.setDocDirty("Y");
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("letter.txt.age"));
    window().press("Ctrl+S");
    EXPECT_THAT(desktop.passphraseQuestions(), IsEmpty());
    // Carol was added by hand and is in no identity file, so opening with her key shows that the
    // list was kept from the first save.
    expectOpensWith("letter.txt.age", carol, shownOnDisk + "P.S. ");

    // Opened again with the identity files of the settings: the text is back, and the window
    // lists the recipients it was saved for.
    window().press("Ctrl+N");
    desktop.willChooseFile(folder.path("letter.txt.age"));
    window().press("Ctrl+O");
    // Ctrl+N cleared the document before, so this text has come from the file.
    EXPECT_EQ(main.document().Text(), kLetterShown + "P.S. ");
    EXPECT_TRUE(main.documentEncrypted());
    window().choose("mnuFileEncryptForRecipients");
    // Bob stays removed after the file is opened again.
    EXPECT_THAT(listed(),
                ElementsAre(ann.recipient().text, mine.recipient().text, carol.recipient().text));
}

// The list remembered is the one of each file's own name.
TEST_F(AgeKeys, RecipientsAreRememberedByTheFileTheyWereSavedFor) {
    // Ann's identity needs a file because her document is opened again further down; Bob's is used
    // only in memory.
    const age::Identity ann = writeIdentityFile("ann.key");
    const age::Identity bob = age::Identity::generate();
    start();
    // The table holds pointers, so the identities and their secret keys are not copied into it.
    for (const auto& [name, recipient] :
         {std::pair{"ann.txt.age", &ann}, std::pair{"bob.txt.age", &bob}}) {
        window().press("Ctrl+N");
        // The file's own name serves as its text, so a mix-up of the two files would show when
        // they are decrypted.
        documentBox().typeAtCaret(name);
        window().choose("mnuFileEncryptForRecipients");
        // In the second round this shows that a new document does not take over Ann's list.
        EXPECT_THAT(listed(), IsEmpty());
        addLine(recipient->recipient().text);
        desktop.willChooseFile(folder.path(name));
        recipientsWindow().click("cmdSave");
        expectOpensWith(name, *recipient, name);
    }
    window().choose("mnuFileEncryptForRecipients");
    // The document saved last is still open, so its own recipient is listed.
    EXPECT_THAT(listed(), ElementsAre(bob.recipient().text));
    recipientsWindow().click("cmdCancel");

    // Set only now, since opening is the first step that needs an identity; without it Ann's file
    // could not be decrypted.
    desktop.settings().setList(kIdentityFiles, {folder.path("ann.key")});
    desktop.willChooseFile(folder.path("ann.txt.age"));
    window().press("Ctrl+O");
    window().choose("mnuFileEncryptForRecipients");
    // Bob's file was saved later, so a single list of the latest recipients would show him here.
    EXPECT_THAT(listed(), ElementsAre(ann.recipient().text));
    recipientsWindow().click("cmdCancel");
    window().press("Ctrl+N");
    window().choose("mnuFileEncryptForRecipients");
    // A new document has no file name yet, hence nothing remembered for it.
    EXPECT_THAT(listed(), IsEmpty());
}

// A cancelled save dialog leaves the document as it was: not encrypted, nothing written.
TEST_F(AgeKeys, CancelledSaveForRecipientsLeavesThePlainDocumentAsItWas) {
    const age::Identity ann = age::Identity::generate();
    start();
    documentBox().typeAtCaret("notes");
    main.setDocDirty("Y");
    window().choose("mnuFileEncryptForRecipients");
    // No file choice is queued here: with an empty list the window has to refuse before it asks
    // for a name.
    recipientsWindow().click("cmdSave");
    EXPECT_EQ(desktop.messages().back().text, "Add at least one Recipient.");
    addLine(ann.recipient().text);
    // Queued only after the recipient is in the list, so the second Save gets as far as the file
    // dialog and is stopped there.
    desktop.willCancelFileDialog();
    recipientsWindow().click("cmdSave");
    EXPECT_FALSE(main.documentEncrypted());
    // The star in front marks unsaved changes, and the name is still that of a document without a
    // file.
    EXPECT_EQ(window().caption(), "*Untitled \u2014 Kestrelle v1.2");
    EXPECT_EQ(main.DocDirty(), "Y");
    // Ann's identity was never written to a file, so the folder starts empty and must stay so.
    EXPECT_THAT(folder.names(), IsEmpty());
}

}  // namespace
}  // namespace kestrelle::editor_test
