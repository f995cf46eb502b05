// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "age/age_files.h"
#include "age/base64.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "encrypted_letter.h"
#include "files/bytes.h"
#include "main_window_fixture.h"
#include "platform/message_box.h"

namespace kestrelle::editor_test {
namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

const fake::Message kPlainQuestion{
    "This document is encrypted.  Save it as plain text, which anyone who opens the file can "
    "read?  The document is then no longer encrypted; its encrypted file stays as it was.",
    292, "Save File"};  // No is the default
// Save As's types, in the order its dialog lists them.
constexpr const char* kSaveAsTypes =
    "Text Files (*.txt)|*.txt|Encrypted with a passphrase (*.age)|*.age|Encrypted for "
    "recipients (*.age)|*.age";
enum SaveAsType : std::size_t { kPlainType, kPassphraseType, kRecipientsType };

using files::bytesOf;

class EncryptedDocument : public MainWindowTest {
protected:
    // An encrypted letter in the folder, made quickly (the lowest work factor).
    std::string writeEncryptedLetter(const std::string& name) {
        const age::Result made =
            age::encryptFromMemory(bytesOf(kLetterOnDisk), folder.path(name), kPassphrase,
                                   files::systemFiles(), {.workFactor = 1});
        EXPECT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
        return folder.path(name);
    }
    void openWithPassphrase(const std::string& path, const std::string& passphrase) {
        desktop.willChooseFile(path);
        desktop.willTypePassphrase(passphrase);
        window().press("Ctrl+O");
    }
    // Save As, `name` chosen in its dialog.
    void saveAs(const std::string& name) {
        desktop.willChooseFile(folder.path(name));
        window().press("Ctrl+Shift+S");
    }
};

// Open knows an encrypted file by its first line, whatever its name.
TEST_F(EncryptedDocument, OpensAnEncryptedFileAfterAWrongPassphraseAndSaysItIsEncrypted) {
    start();
    for (const std::string name : {"letter.txt.age", "letter.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = writeEncryptedLetter(name);
        desktop.willChooseFile(path);
        desktop.willTypePassphrase("open sesame");
        desktop.willTypePassphrase(kPassphrase);
        window().press("Ctrl+O");

        EXPECT_EQ(main.document().Text(), kLetterShown);
        EXPECT_EQ(window().caption(), name + " (encrypted) \u2014 Kestrelle v1.2");
        EXPECT_TRUE(main.documentEncrypted());
        EXPECT_EQ(desktop.messages().back(), kIncorrect);
        const platform::PassphraseQuestion& asked = desktop.passphraseQuestions().back();
        EXPECT_EQ(asked.caption, "Open an Encrypted File");
        EXPECT_EQ(asked.prompt, "Passphrase for " + name + ":");
        EXPECT_EQ(asked.confirmPrompt, "");
        EXPECT_EQ(main.DocDirty(), "N");
        // Listed among the recent files by its name alone.
        EXPECT_EQ(window().menuList("mnuFileRecent").front(), "&1 " + name);
    }
}

// A file for age keys opens with the identity files named in the settings, an encrypted one's
// passphrase asked, and Save writes it for the same recipients without asking anything.
TEST_F(EncryptedDocument, AFileForKeysOpensWithTheIdentityFilesOfTheSettings) {
    const age::Identity mine = writeEncryptedIdentityFile(folder);
    const age::Identity theirs = age::Identity::generate();
    const age::EncryptedText made =
        age::encryptKeepingKey(bytesOf(kLetterOnDisk), folder.path("letter.txt.age"),
                               std::vector<age::Recipient>{theirs.recipient(), mine.recipient()});
    ASSERT_EQ(made.result.outcome, age::Outcome::Completed) << made.result.reason;
    start();

    // None named: the open failure says where they are named.
    desktop.willChooseFile(folder.path("letter.txt.age"));
    window().press("Ctrl+O");
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_THAT(desktop.messages().back().text, HasSubstr("keys/identityFiles"));
    EXPECT_FALSE(main.documentEncrypted());

    desktop.settings().setList("keys/identityFiles", {folder.path("mine.key.age")});
    openWithPassphrase(folder.path("letter.txt.age"), kPassphrase);
    EXPECT_EQ(main.document().Text(), kLetterShown);
    EXPECT_TRUE(main.documentEncrypted());
    EXPECT_EQ(desktop.passphraseQuestions().back().caption, "Open an Identity File");
    EXPECT_EQ(desktop.passphraseQuestions().back().prompt, "Passphrase for mine.key.age:");

    documentBox().typeAtCaret("P.S. ");
    main.setDocDirty("Y");
    const std::size_t asked = desktop.passphraseQuestions().size();
    saveAs("letter.txt.age");
    EXPECT_EQ(desktop.passphraseQuestions().size(), asked);
    EXPECT_EQ(main.DocDirty(), "N");
    for (const age::Identity* identity : {&mine, &theirs}) {
        age::Identities identities;
        identities.push_back(age::Identity::x25519(identity->secret().span()));
        const age::DecryptedText back = age::decryptBytes(
            bytesOf(folder.read("letter.txt.age")), folder.path("letter.txt.age"), identities);
        ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
        EXPECT_EQ(back.text, "P.S. " + kLetterOnDisk);
    }
}

// A post-quantum identity file in the settings: its letter opens, and Save writes it again for
// the same post-quantum recipient, with nothing classical beside it.
TEST_F(EncryptedDocument, AFileForAPostQuantumKeyOpensAndIsSavedForItAgain) {
    const age::Identity mine = age::Identity::generatePostQuantum();
    const age::SecureBytes key = age::identityFileText(mine, "now");
    folder.write("mine.key", std::string(reinterpret_cast<const char*>(key.data()), key.size()));
    const age::EncryptedText made = age::encryptKeepingKey(
        bytesOf(kLetterOnDisk), folder.path("letter.txt.age"), {mine.recipient()});
    ASSERT_EQ(made.result.outcome, age::Outcome::Completed) << made.result.reason;
    start();
    desktop.settings().setList("keys/identityFiles", {folder.path("mine.key")});
    desktop.willChooseFile(folder.path("letter.txt.age"));
    window().press("Ctrl+O");
    EXPECT_EQ(main.document().Text(), kLetterShown);
    EXPECT_TRUE(main.documentEncrypted());

    documentBox().typeAtCaret("P.S. ");
    main.setDocDirty("Y");
    saveAs("letter.txt.age");
    EXPECT_EQ(main.DocDirty(), "N");
    const std::string saved = folder.read("letter.txt.age");
    EXPECT_TRUE(saved.starts_with("age-encryption.org/v1\n-> mlkem768x25519 "));
    EXPECT_EQ(saved.find("\n-> X25519 "), std::string::npos);
    age::Identities identities;
    identities.push_back(age::Identity::postQuantum(mine.secret().span()));
    const age::DecryptedText back =
        age::decryptBytes(bytesOf(saved), folder.path("letter.txt.age"), identities);
    ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, "P.S. " + kLetterOnDisk);
}

// A protected OpenSSH key as ssh-keygen writes it (with few rounds, to be quick) in the
// settings; the letter for its public key. Gives the key file's path.
std::string writeLetterForSshKey(test_support::TempFolder& folder) {
    const std::string key = folder.path("id_ed25519");
    const std::string command = std::string(KESTRELLE_SSH_KEYGEN_PROGRAM) +
                                " -q -t ed25519 -a 2 -C me -N '" + kPassphrase + "' -f '" + key +
                                "' </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<age::Recipient> recipients = {
        age::parseRecipient(folder.read("id_ed25519.pub"))};
    const age::EncryptedText made =
        age::encryptKeepingKey(bytesOf(kLetterOnDisk), folder.path("letter.txt.age"), recipients);
    EXPECT_EQ(made.result.outcome, age::Outcome::Completed) << made.result.reason;
    return key;
}

// The key file with its bcrypt_pbkdf rounds changed: the four bytes after its salt.
std::string withRounds(const std::string& keyFile, std::uint32_t rounds) {
    const std::string begin = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
    const std::string end = "-----END OPENSSH PRIVATE KEY-----\n";
    std::string encoded;
    for (const char c : keyFile.substr(begin.size(), keyFile.size() - begin.size() - end.size()))
        if (c != '\n') encoded += c;
    std::vector<unsigned char> bytes = *age::decodeBase64(encoded, age::Padding::Required);
    // "openssh-key-v1\0", "aes256-ctr", "bcrypt", the options' length, the 16-byte salt.
    constexpr std::size_t kRoundsAt = 15 + 4 + 10 + 4 + 6 + 4 + 4 + 16;
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kRoundsAt + i] = static_cast<unsigned char>(rounds >> (24 - 8 * i));
    return begin + age::encodeBase64(bytes, age::Padding::Required) + "\n" + end;
}

// A file for an SSH key protected by a passphrase: the passphrase window asks it, a wrong one is
// said and asked again, bcrypt_pbkdf runs under the busy window, and the letter opens.
TEST_F(EncryptedDocument, AFileForAProtectedSshKeyOpensWithItsPassphrase) {
    desktop.settings().setList("keys/identityFiles", {writeLetterForSshKey(folder)});
    start();
    desktop.willChooseFile(folder.path("letter.txt.age"));
    desktop.willTypePassphrase("open sesame");
    desktop.willTypePassphrase(kPassphrase);
    window().press("Ctrl+O");

    EXPECT_EQ(main.document().Text(), kLetterShown);
    EXPECT_TRUE(main.documentEncrypted());
    ASSERT_EQ(desktop.passphraseQuestions().size(), 2u);
    EXPECT_EQ(desktop.passphraseQuestions().back().caption, "Open an Identity File");
    EXPECT_EQ(desktop.passphraseQuestions().back().prompt, "Passphrase for id_ed25519:");
    EXPECT_THAT(desktop.messages(), ElementsAre(kIncorrect));
    EXPECT_EQ(std::count(desktop.journal().begin(), desktop.journal().end(),
                         "busy Checking the passphrase..."),
              2);
}

// A key that asks for many rounds is asked about first; declined, no passphrase is asked and
// the file does not open. One that asks for too many is refused with the reason.
TEST_F(EncryptedDocument, AProtectedSshKeyOfManyRoundsIsAskedAboutFirst) {
    desktop.settings().setList("keys/identityFiles", {writeLetterForSshKey(folder)});
    const std::string made = folder.read("id_ed25519");
    start();
    folder.write("id_ed25519", withRounds(made, 1000));
    desktop.willChooseFile(folder.path("letter.txt.age"));
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+O");
    ASSERT_GE(desktop.messages().size(), 1u);
    EXPECT_EQ(desktop.messages().front(),
              (fake::Message{"Each Passphrase tried on the identity file id_ed25519 takes about 6 "
                             "seconds, far more than usual.  Try a Passphrase on it?",
                             292, "Open an Identity File"}));
    EXPECT_TRUE(desktop.passphraseQuestions().empty());
    EXPECT_FALSE(main.documentEncrypted());

    folder.write("id_ed25519", withRounds(made, 0xffffffff));
    desktop.willChooseFile(folder.path("letter.txt.age"));
    window().press("Ctrl+O");
    EXPECT_THAT(desktop.messages().back().text,
                HasSubstr("id_ed25519 asks for 4294967295 rounds of bcrypt_pbkdf"));
    EXPECT_TRUE(desktop.passphraseQuestions().empty());
    EXPECT_FALSE(main.documentEncrypted());
}

TEST_F(EncryptedDocument, ACancelledPassphraseLeavesTheDocumentAsItWas) {
    start();
    documentBox().type("draft");
    main.setDocDirty("N");
    desktop.willChooseFile(writeEncryptedLetter("letter.txt.age"));
    desktop.willTypePassphrase("");  // refused, and asked again
    desktop.willCancelPassphrase();
    window().press("Ctrl+O");

    EXPECT_THAT(desktop.messages(),
                ElementsAre(fake::Message{"No Passphrase Entered!", 48, "Passphrase Error"}));
    EXPECT_EQ(main.document().Text(), "draft");
    EXPECT_THAT(window().caption(), Not(HasSubstr("encrypted")));
    EXPECT_FALSE(main.documentEncrypted());
}

TEST_F(EncryptedDocument, ADamagedFileGetsTheOpenFailureWithItsReason) {
    start();
    documentBox().type("draft");
    main.setDocDirty("N");
    const std::string path = writeEncryptedLetter("letter.txt.age");
    std::string bytes = folder.read("letter.txt.age");
    bytes[bytes.size() - 10] ^= 1;
    folder.write("letter.txt.age", bytes);
    openWithPassphrase(path, kPassphrase);

    EXPECT_THAT(desktop.messages(),
                ElementsAre(AllOf(Field(&fake::Message::text, StartsWith(kOpenFailure.text + "\n")),
                                  Field(&fake::Message::text, HasSubstr("damaged")),
                                  Field(&fake::Message::style, 16))));
    EXPECT_EQ(main.document().Text(), "draft");
    EXPECT_FALSE(main.documentEncrypted());
}

// Every Save of a passphrase note cost the save question, the dialog, "replace?", the passphrase
// twice and a fresh key derivation. Saved in place, it keeps its header and file key: nothing is
// asked, and the file opens with its passphrase, in age too.
TEST_F(EncryptedDocument, SaveInPlaceAsksNothingAndTheFileOpensWithItsPassphrase) {
    start();
    const std::string path = writeEncryptedLetter("letter.txt.age");
    const std::string before = folder.read("letter.txt.age");
    openWithPassphrase(path, kPassphrase);
    documentBox().typeAtCaret("P.S. ");
    const std::size_t asked = desktop.passphraseQuestions().size();

    window().press("Ctrl+S");

    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_EQ(desktop.passphraseQuestions().size(), asked);
    EXPECT_EQ(main.DocDirty(), "N");
    const std::string after = folder.read("letter.txt.age");
    const auto header = [](const std::string& file) { return file.substr(0, file.find("---")); };
    EXPECT_EQ(header(after), header(before));
    const age::DecryptedText back = age::decryptBytes(bytesOf(after), path, kPassphrase);
    ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, "P.S. " + std::string(kLetterOnDisk));
    // A fresh payload nonce: the same text saved again is other bytes.
    window().press("Ctrl+S");
    EXPECT_NE(folder.read("letter.txt.age"), after);
}

// The text goes back encrypted in the form it came in: here UTF-16 with LF line ends.
TEST_F(EncryptedDocument, SaveEncryptsTheTextInTheFormItCameIn) {
    const std::string utf16 =
        "\xFE\xFF"
        "\0D\0e\0a\0r\0 \0A\0n\0n\0,\0\n\0\xE9\0\n"s;
    const age::Result made =
        age::encryptFromMemory(bytesOf(utf16), folder.path("letter.age"), kPassphrase,
                               files::systemFiles(), {.workFactor = 1});
    ASSERT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
    start();
    openWithPassphrase(folder.path("letter.age"), kPassphrase);
    main.setDocDirty("Y");
    desktop.willTypePassphrase("a new passphrase");
    saveAs("letter.age");

    const age::DecryptedText back = age::decryptBytes(
        bytesOf(folder.read("letter.age")), folder.path("letter.age"), "a new passphrase");
    ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, utf16);
}

// The one story that reads back what Save wrote, at the work factor of every new file.
TEST_F(EncryptedDocument, SaveEncryptsTheDocumentAgainUnderItsAgeNameAndWritesNoPlainText) {
    start();
    openWithPassphrase(writeEncryptedLetter("letter.txt.age"), kPassphrase);
    documentBox().typeAtCaret("P.S. bring the cake\n");
    main.setDocDirty("Y");
    desktop.willTypePassphrase("a new passphrase", "a new pass phrase");  // mistyped: asked again
    desktop.willTypePassphrase("a new passphrase");
    saveAs("letter.txt.age");

    const platform::CommonDialog& saveDialog = desktop.fileDialogs().back();
    EXPECT_EQ(saveDialog.FileName, folder.path("letter.txt.age"));
    EXPECT_EQ(saveDialog.Filter, kSaveAsTypes);
    EXPECT_EQ(saveDialog.FilterIndex, kPassphraseType);
    EXPECT_EQ(saveDialog.DefaultExt, ".age");
    const platform::PassphraseQuestion& asked = desktop.passphraseQuestions().back();
    EXPECT_EQ(asked.caption, "Save an Encrypted File");
    EXPECT_EQ(asked.confirmPrompt, "Type it again:");
    EXPECT_EQ(desktop.messages().at(0).title, "Passphrase Error");
    EXPECT_EQ(main.DocDirty(), "N");

    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter.txt.age"});
    const age::DecryptedText back = age::decryptBytes(
        bytesOf(folder.read("letter.txt.age")), folder.path("letter.txt.age"), "a new passphrase");
    ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, documentBox().plainTextFile());
    EXPECT_THAT(back.text, HasSubstr("P.S. bring the cake\r\n"));
}

// The save's passphrase window rates what is typed, and its Suggest shows the words once and
// saves under them.
TEST_F(EncryptedDocument, SaveUnderASuggestedPassphraseShowsItOnceAndOpensWithIt) {
    start();
    openWithPassphrase(writeEncryptedLetter("letter.txt.age"), kPassphrase);
    main.setDocDirty("Y");
    desktop.willTakeSuggestedPassphrase();
    saveAs("letter.txt.age");

    const platform::PassphraseQuestion& asked = desktop.passphraseQuestions().back();
    ASSERT_TRUE(asked.rate);
    EXPECT_EQ(asked.rate("password1").level, 1);
    EXPECT_EQ(asked.rate("").text, "");
    const fake::Message& shown = desktop.messages().back();
    EXPECT_EQ(shown.title, "Suggested Passphrase");
    const std::string start = "Your new Passphrase is:\n\n";
    ASSERT_TRUE(shown.text.starts_with(start)) << shown.text;
    const std::string passphrase =
        shown.text.substr(start.size(), shown.text.find("\n\n", start.size()) - start.size());
    EXPECT_EQ(asked.rate(passphrase).level, asked.rate(passphrase).levels);
    EXPECT_EQ(main.DocDirty(), "N");

    const age::DecryptedText back = age::decryptBytes(bytesOf(folder.read("letter.txt.age")),
                                                      folder.path("letter.txt.age"), passphrase);
    ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, kLetterOnDisk);
}

TEST_F(EncryptedDocument, ACancelledPassphraseWritesNothingAndKeepsTheDocumentChanged) {
    start();
    const std::string path = writeEncryptedLetter("letter.txt.age");
    const std::string before = folder.read("letter.txt.age");
    openWithPassphrase(path, kPassphrase);
    main.setDocDirty("Y");
    desktop.willCancelPassphrase();
    saveAs("letter.txt.age");

    EXPECT_EQ(folder.read("letter.txt.age"), before);
    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_EQ(main.DocDirty(), "Y");
}

// Save As's plain type asks first; Yes makes the document that plain file, as Save As makes
// every document the file it wrote, and the encrypted file stays as it was.
TEST_F(EncryptedDocument, SavingAsPlainTextAsksAndThenTheDocumentIsNoLongerEncrypted) {
    start();
    openWithPassphrase(writeEncryptedLetter("letter.txt.age"), kPassphrase);
    const std::string encrypted = folder.read("letter.txt.age");
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        SCOPED_TRACE(answer == platform::Answer::Yes ? "Yes" : "No");
        main.setDocDirty("Y");
        desktop.willChooseFile(folder.path("letter.txt"));
        desktop.willSelectFilter(kPlainType);
        desktop.willAnswer(answer);
        window().press("Ctrl+Shift+S");

        EXPECT_EQ(desktop.messages().back(), kPlainQuestion);
        EXPECT_EQ(folder.exists("letter.txt"), answer == platform::Answer::Yes);
        EXPECT_EQ(main.DocDirty(), answer == platform::Answer::Yes ? "N" : "Y");
        EXPECT_EQ(main.documentEncrypted(), answer == platform::Answer::No);
    }
    EXPECT_EQ(folder.read("letter.txt"), kLetterOnDisk);
    EXPECT_EQ(folder.read("letter.txt.age"), encrypted);
    EXPECT_THAT(desktop.passphraseQuestions(), testing::SizeIs(1));  // Open's only
    EXPECT_EQ(window().caption(), "letter.txt \u2014 Kestrelle v1.2");
    window().openMenu("mnuFile");
    EXPECT_FALSE(window().menuEnabled("mnuFileChangePassphrase"));
}

// Save in place of an encrypted file whose name has no ".age" asked to write it as plain text,
// and No left it unsaved: it is written encrypted again under its kept key.
TEST_F(EncryptedDocument, AnEncryptedFileNamedWithoutAgeIsSavedInPlaceEncrypted) {
    start();
    openWithPassphrase(writeEncryptedLetter("letter.txt"), kPassphrase);
    documentBox().typeAtCaret("P.S. ");
    window().press("Ctrl+S");

    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_EQ(main.DocDirty(), "N");
    EXPECT_TRUE(main.documentEncrypted());
    const age::DecryptedText back = age::decryptBytes(bytesOf(folder.read("letter.txt")),
                                                      folder.path("letter.txt"), kPassphrase);
    ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, "P.S. " + kLetterOnDisk);
}

TEST_F(EncryptedDocument, ASaveThatCannotBeWrittenIsToldAndKeepsTheDocumentChanged) {
    start();
    openWithPassphrase(writeEncryptedLetter("letter.txt.age"), kPassphrase);
    main.setDocDirty("Y");
    desktop.willTypePassphrase(kPassphrase);
    saveAs("no such folder/letter.txt.age");

    EXPECT_THAT(desktop.messages().back().text, StartsWith(saveFailure("").text));
    EXPECT_THAT(desktop.messages().back().text, HasSubstr("No such file or directory"));
    EXPECT_EQ(main.DocDirty(), "Y");
}

TEST_F(EncryptedDocument, NewAndOpeningAPlainFileEndTheEncryptedDocument) {
    start();
    const std::string encrypted = writeEncryptedLetter("letter.txt.age");
    folder.write("plain.txt", "plain words");
    const std::vector<std::pair<std::string, std::function<void()>>> ways{
        {"New", [&] { window().press("Ctrl+N"); }},
        {"Open",
         [&] {
             desktop.willChooseFile(folder.path("plain.txt"));
             window().press("Ctrl+O");
         }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        openWithPassphrase(encrypted, kPassphrase);
        ASSERT_TRUE(main.documentEncrypted());
        leave();

        EXPECT_FALSE(main.documentEncrypted());
        EXPECT_THAT(window().caption(), Not(HasSubstr("encrypted")));
    }
    desktop.willCancelFileDialog();
    window().press("Ctrl+Shift+S");
    EXPECT_EQ(desktop.fileDialogs().back().FilterIndex, kPlainType);
}

}  // namespace
}  // namespace kestrelle::editor_test
