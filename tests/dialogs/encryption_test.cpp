// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "age/age_files.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "dialog_fixture.h"
#include "dialogs/frmDecrypt.h"
#include "dialogs/frmEncrypt.h"
#include "files/bytes.h"
#include "passphrases/passphrase_strength.h"
#include "platform/message_box.h"

namespace kestrelle::dialogs_test {
namespace {

using fake::inOrder;
using fake::linesAfter;
using fake::Message;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// The question about a weak passphrase, with the estimate it gives.
Message weakWarning(std::string_view passphrase) {
    // The estimate is part of the text, so the expected message has to be built from the very
    // passphrase that a test types.
    return {passphrases::weakPassphraseWarning(passphrases::estimateStrength(passphrase)) +
                "  Use it anyway?",
            308, "Passphrase Warning"};
}
// Goes with the passphrase "Sesame" only; a test that types another weak one needs its own
// weakWarning.
const Message kWeakWarning = weakWarning("Sesame");
const Message kDiffer{
    "The two Passphrases are not the same.  Type the same Passphrase in both boxes.", 48,
    "Passphrase Error"};
const Message kIncorrect{"Passphrase Incorrect!", 16, "Passphrase Error"};

// The one story that reads back what the dialog wrote, at the work factor of every new file.
TEST_F(DialogTest, EncryptsTheLetterUnderAWeakPassphraseOnceTheWarningIsAccepted) {
    folder.write("letter.txt", kLetter);
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    // The reply is queued before the click, because the click runs the whole encryption, questions
    // included, before answer returns.
    desktop.willAnswer(platform::Answer::Yes);
    answer(kEncryptDialog, "Sesame");

    const Message encrypted =
        completion("Encryption Complete!", "Encryption Request", "letter.txt.age");
    EXPECT_THAT(desktop.messages(), ElementsAre(kWeakWarning, encrypted));
    ASSERT_EQ(folder.names(), (std::vector<std::string>{"letter.txt", "letter.txt.age"}));
    EXPECT_EQ(folder.read("letter.txt"), kLetter);
    // The file is opened with the age code directly, not through the decrypt dialog, so a failure
    // here points at what the encrypt dialog wrote.
    const age::DecryptedText back = age::decryptBytes(files::bytesOf(folder.read("letter.txt.age")),
                                                      folder.path("letter.txt.age"), "Sesame");
    ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, kLetter);
    // The warning is settled before the hourglass appears, and the pointer is back to default
    // before the completion message waits for the user. The document window is enabled before the
    // dialog unloads.
    EXPECT_TRUE(inOrder(desktop.journal(),
                        {"message " + kWeakWarning.text, "pointer frmEncrypt hourglass",
                         "busy Encrypting the file...", "pointer frmEncrypt default",
                         "message " + encrypted.text, "enable RTFPrint", "unload frmEncrypt"}));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_TRUE(document->enabled());
    EXPECT_EQ(lastStatus(), (fake::StatusText{"Press F1 to get Help", true}));
}

// Recipients pasted into the box, separated by commas, and those of a recipients file: each
// one's identity opens the file, and no passphrase is asked or turned into a key.
TEST_F(DialogTest, EncryptsTheLetterForRecipientsWhoseIdentitiesOpenIt) {
    const age::Identity ann = age::Identity::generate();
    const age::Identity bob = age::Identity::generate();
    const age::Identity carol = age::Identity::generate();
    folder.write("letter.txt", kLetter);
    // The file starts with a comment line, so this also checks that such a line is skipped and not
    // taken for a recipient.
    folder.write("friends.txt", "# Carol\n" + carol.recipient().text + "\n");
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    fake::FakeWindow& shown = window(kEncryptDialog);
    shown.type("txtRecipients", ann.recipient().text + ", " + bob.recipient().text);
    // Loading the dialog has used up the first queued choice; this one serves the recipients file
    // button.
    desktop.willChooseFile(folder.path("friends.txt"));
    shown.click("cmdRecipientsFile");
    EXPECT_EQ(shown.textBox("lblRecipientsFile").text(), "friends.txt");
    // Yes is clicked directly, since answer would also type a passphrase, and a passphrase beside
    // recipients is refused.
    shown.click("cmdYes");

    EXPECT_THAT(
        desktop.messages(),
        ElementsAre(completion("Encryption Complete!", "Encryption Request", "letter.txt.age")));
    // The recipients file is read under the busy window; no passphrase is turned into a key.
    EXPECT_THAT(linesAfter(desktop.journal(), "busy"), ElementsAre(" Reading the key file..."));
    // Each pass decrypts with a list that holds a single identity, rebuilt from its secret, so
    // success shows that this identity opens the file without help from the other two.
    for (const age::Identity* identity : {&ann, &bob, &carol}) {
        age::Identities identities;
        identities.push_back(age::Identity::x25519(identity->secret().span()));
        const age::DecryptedText back =
            age::decryptBytes(files::bytesOf(folder.read("letter.txt.age")),
                              folder.path("letter.txt.age"), identities);
        ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
        EXPECT_EQ(back.text, kLetter);
    }
}

// One dialog object is loaded twice, first for a recipients file and then for a passphrase. Were
// the file remembered, the second encryption would have both a passphrase and recipients and would
// be refused, so the completion message for the second file is the real evidence, beside the empty
// label.
TEST_F(DialogTest, RecipientsFileOfTheLastEncryptionIsForgottenWhenTheDialogLoadsAgain) {
    const age::Identity ann = age::Identity::generate();
    folder.write("letter.txt", kLetter);
    folder.write("friends.txt", ann.recipient().text + "\n");
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    desktop.willChooseFile(folder.path("friends.txt"));
    window(kEncryptDialog).click("cmdRecipientsFile");
    window(kEncryptDialog).click("cmdYes");
    const Message letterEncrypted =
        completion("Encryption Complete!", "Encryption Request", "letter.txt.age");
    ASSERT_THAT(desktop.messages(), ElementsAre(letterEncrypted));

    // A second name keeps letter.txt.age from the first round out of the way, so no replace
    // question comes up.
    folder.write("note.txt", kLetter);
    open(dialog, "note.txt");
    EXPECT_EQ(window(kEncryptDialog).textBox("lblRecipientsFile").text(), "");
    answer(kEncryptDialog, "open sesame, please");
    // The desktop keeps its messages across loads, so the first completion is still at the front
    // of the list.
    EXPECT_THAT(desktop.messages(),
                ElementsAre(letterEncrypted, completion("Encryption Complete!",
                                                        "Encryption Request", "note.txt.age")));
    // Opening the file with the passphrase shows that it was not encrypted for the earlier
    // recipient.
    const age::DecryptedText back =
        age::decryptBytes(files::bytesOf(folder.read("note.txt.age")), folder.path("note.txt.age"),
                          "open sesame, please");
    EXPECT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
}

// A recipients file chosen by mistake is given up by cancelling the next choice: the Passphrase
// serves again.
TEST_F(DialogTest, CancellingTheRecipientsFileChoiceGivesUpTheFileChosenBefore) {
    folder.write("letter.txt", kLetter);
    folder.write("friends.txt", age::Identity::generate().recipient().text + "\n");
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    desktop.willChooseFile(folder.path("friends.txt"));
    window(kEncryptDialog).click("cmdRecipientsFile");
    // The second click on the button meets a cancelled file dialog, which must clear the choice
    // and not merely leave it as it was.
    desktop.willCancelFileDialog();
    window(kEncryptDialog).click("cmdRecipientsFile");
    EXPECT_EQ(window(kEncryptDialog).textBox("lblRecipientsFile").text(), "");

    // This would end in the refusal of a passphrase beside recipients if the cancelled choice had
    // left friends.txt in force.
    answer(kEncryptDialog, "open sesame, please");
    EXPECT_THAT(
        desktop.messages(),
        ElementsAre(completion("Encryption Complete!", "Encryption Request", "letter.txt.age")));
    const age::DecryptedText back =
        age::decryptBytes(files::bytesOf(folder.read("letter.txt.age")),
                          folder.path("letter.txt.age"), "open sesame, please");
    EXPECT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
}

// A recipients file is read as Yes is clicked: one with a line age keys cannot use, or one gone
// since it was chosen, is refused with the reason, and nothing is written.
TEST_F(DialogTest, EncryptWritesNothingForARecipientsFileItCannotTake) {
    folder.write("letter.txt", kLetter);
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    // A later row depends on this FIFO, so the test stops here if it cannot be made.
    ASSERT_EQ(::mkfifo(folder.path("pipe.txt").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path("folder.txt"));
    // Each row names the path to choose and a fragment of the reason expected in the message. The
    // first two rows choose the same path and differ in whether the file is still there when Yes
    // is clicked.
    const struct {
        const char* story;
        std::string chosen;
        const char* reasonSays;
    } rows[] = {
        {"an ssh-rsa line", folder.path("friends.txt"), "line 1: it is an ssh-rsa key"},
        {"gone", folder.path("friends.txt"), "No such file"},
        // A FIFO kept the window waiting for a writer for good.
        {"a FIFO", folder.path("pipe.txt"), "not a regular file"},
        {"a folder", folder.path("folder.txt"), "folder.txt"},
        {"a device", "/dev/zero", "not a regular file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.story);
        // Written afresh on each pass, so that every row starts with friends.txt in place whatever
        // the pass before did to it.
        folder.write("friends.txt", "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7 me@host\n");
        desktop.willChooseFile(row.chosen);
        window(kEncryptDialog).click("cmdRecipientsFile");
        // The removal falls between the choice and the click on Yes. The choice itself succeeds,
        // and the missing file is met only when the dialog reads it.
        if (std::string(row.story) == "gone") std::filesystem::remove(folder.path("friends.txt"));
        window(kEncryptDialog).click("cmdYes");
        // back() on an empty list is undefined, so the test has to stop here if no message was
        // shown.
        ASSERT_FALSE(desktop.messages().empty());
        EXPECT_THAT(desktop.messages().back().text, StartsWith("The Recipients cannot be used.\n"));
        EXPECT_THAT(desktop.messages().back().text, HasSubstr(row.reasonSays));
        EXPECT_EQ(desktop.messages().back().title, "Recipients Error");
        EXPECT_TRUE(dialog.loaded());
        EXPECT_FALSE(folder.exists("letter.txt.age"));
    }
}

// Each leaves the dialog open with nothing written: a line refused with age's reason, or a
// passphrase typed as well, which the format cannot hold beside recipients.
TEST_F(DialogTest, EncryptWritesNothingForRecipientsItCannotTake) {
    // A valid recipient stands first in the later rows, so that the refusal must come from what
    // follows it.
    const std::string recipient = age::Identity::generate().recipient().text;
    // The number in the reason counts from 1 within the box: the bad key alone is recipient 1, and
    // after a good one it is recipient 2. In the third row both recipients are valid by
    // themselves, and it is their mixture that is refused.
    const struct {
        std::string recipients;
        std::string passphrase;
        std::string shown;
    } rows[] = {
        {"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQC7 me@host", "",
         "The Recipients cannot be used.\nthe Recipients box, recipient 1: it is an ssh-rsa key"},
        {recipient + ", age1pq1qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq", "",
         "The Recipients cannot be used.\nthe Recipients box, recipient 2: it is not a valid "
         "post-quantum age recipient"},
        {recipient + ", " + age::Identity::generatePostQuantum().recipient().text, "",
         "The Recipients cannot be used.\n" + std::string(age::kMixedRecipientsRefusal)},
        {recipient, "open sesame, please",
         "Encrypt either with a Passphrase or for Recipients, not both."},
    };
    folder.write("letter.txt", kLetter);
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    fake::FakeWindow& shown = window(kEncryptDialog);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.recipients);
        shown.type("txtRecipients", row.recipients);
        // An empty passphrase is typed too, which leaves both boxes empty for the rows that are
        // about recipients alone.
        type(kEncryptDialog, row.passphrase);
        shown.click("cmdYes");
        ASSERT_FALSE(desktop.messages().empty());
        // Only the start is compared, so the reason may go on after the part given in the row.
        EXPECT_THAT(desktop.messages().back().text, StartsWith(row.shown));
        EXPECT_EQ(desktop.messages().back().title, "Recipients Error");
        EXPECT_TRUE(dialog.loaded());
        // The whole folder listing is compared, so a leftover file under any other name fails the
        // test as well as a finished letter.txt.age.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"letter.txt"});
    }
}

// Each leaves the dialog open with what was typed, nothing written and the pointer untouched.
TEST_F(DialogTest, EncryptWritesNothingForPassphrasesItCannotTake) {
    // The last row is both different and weak, yet expects only the message about the difference:
    // the boxes are compared before the strength is judged. It also shows that the comparison
    // minds upper and lower case.
    const struct {
        std::string story;
        std::string passphrase;
        std::string confirmation;
        std::vector<Message> shown;
    } rows[] = {
        {"empty", "", "", {{"No Passphrase Entered!", 48, "Passphrase Error"}}},
        {"boxes differ", "open sesame, please", "open sesame please", {kDiffer}},
        {"weak, warning declined", "Sesame", "Sesame", {kWeakWarning}},
        {"differ and weak", "Sesame", "sesame", {kDiffer}},
    };
    folder.write("letter.txt", kLetter);
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    fake::FakeWindow& shown = window(kEncryptDialog);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.story);
        // Messages pile up over the rows, so the count before the click marks where this row's own
        // begin. After the first row has shown one message, the second row's slice starts at index
        // 1.
        const std::size_t before = desktop.messages().size();
        // Only the weak passphrase raises a question; queuing a reply for the other rows would
        // leave it unused.
        if (row.shown.front() == kWeakWarning) desktop.willAnswer(platform::Answer::No);
        shown.type("txtPassphrase", row.passphrase);
        shown.type("txtConfirmPassphrase", row.confirmation);
        shown.click("cmdYes");

        EXPECT_EQ(std::vector(desktop.messages().begin() + static_cast<std::ptrdiff_t>(before),
                              desktop.messages().end()),
                  row.shown);
        // The next check reads a box of the dialog's window, so the test stops here if the dialog
        // has closed.
        ASSERT_TRUE(dialog.loaded());
        EXPECT_EQ(shown.textBox("txtPassphrase").text(), row.passphrase);
    }
    // Checked once after the loop, this covers every row: no refusal got as far as changing the
    // pointer.
    EXPECT_THAT(linesAfter(desktop.journal(), "pointer frmEncrypt"), IsEmpty());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter.txt"});
    // The document window stays disabled for as long as the dialog is open.
    EXPECT_FALSE(document->enabled());
}

// Suggest shows the new passphrase once, puts it into both boxes, and it is taken at once.
TEST_F(DialogTest, SuggestFillsBothBoxesWithWordsShownOnceAndEncryptsUnderThem) {
    folder.write("letter.txt", kLetter);
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    fake::FakeWindow& shown = window(kEncryptDialog);
    shown.click("cmdSuggest");

    // front() below needs a message to be there, and exactly one shows that suggesting asks
    // nothing further.
    ASSERT_EQ(desktop.messages().size(), 1U);
    const Message suggestion = desktop.messages().front();
    EXPECT_EQ(suggestion.style, 64);
    EXPECT_EQ(suggestion.title, "Suggested Passphrase");
    // The words differ from run to run, so they are read from the box and everything after is
    // compared with them.
    const std::string passphrase = shown.textBox("txtPassphrase").text();
    EXPECT_EQ(shown.textBox("txtConfirmPassphrase").text(), passphrase);
    // Nine spaces separate ten words.
    EXPECT_EQ(std::count(passphrase.begin(), passphrase.end(), ' '), 9);
    // The passphrase must stand in a paragraph of its own, with a blank line before and after it,
    // followed by the advice to write it down.
    EXPECT_NE(suggestion.text.find("\n\n" + passphrase + "\n\nWrite it down"), std::string::npos)
        << suggestion.text;
    // The message is the one place where the words can be read; the box shows a star for each
    // character.
    EXPECT_EQ(shown.textBox("txtPassphrase").shown(), std::string(passphrase.size(), '*'));
    EXPECT_TRUE(shown.textBox("lblStrength").text().starts_with("strong: about 10^"));

    // No reply is queued, because a suggested passphrase is strong enough to raise no warning: the
    // completion is the only message to follow.
    shown.click("cmdYes");
    EXPECT_THAT(desktop.messages(),
                ElementsAre(suggestion, completion("Encryption Complete!", "Encryption Request",
                                                   "letter.txt.age")));
    const age::DecryptedText back = age::decryptBytes(files::bytesOf(folder.read("letter.txt.age")),
                                                      folder.path("letter.txt.age"), passphrase);
    EXPECT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
}

// The bar and the line under the boxes follow what is typed into the first box.
TEST_F(DialogTest, StrengthUnderTheBoxesFollowsTheTyping) {
    // The empty row comes last on purpose of order: it follows the strongest passphrase, so the
    // bar has to fall from 5 back to 0 and the line has to be cleared.
    const struct {
        const char* typed;
        double bar;  // of 5
        const char* lineStart;
    } rows[] = {
        {"password1", 1, "very weak: about "},
        {"hello world", 2, "weak: about 10^"},
        {"correct horse battery staple", 5, "strong: about 10^"},
        {"", 0, ""},
    };
    folder.write("letter.txt", kLetter);
    dialogs::frmEncrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    fake::FakeWindow& shown = window(kEncryptDialog);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        shown.type("txtPassphrase", row.typed);
        EXPECT_EQ(shown.progressBar("barStrength").max(), 5);
        EXPECT_EQ(shown.progressBar("barStrength").value(), row.bar);
        const std::string line = shown.textBox("lblStrength").text();
        EXPECT_TRUE(line.starts_with(row.lineStart)) << line;
        // Every line starts with an empty string, so the check above says nothing for the empty
        // row. This one demands an empty line there and a non-empty line in the other rows.
        EXPECT_EQ(line.empty(), std::string(row.typed).empty());
    }
    // Weakness is only displayed while typing; the warning as a message waits for Yes.
    EXPECT_THAT(desktop.messages(), IsEmpty());
}

// Follows a failed try and a good one in the same open dialog, with a file already standing under
// the output name. The replace question is asked on each click of Yes and before the passphrase is
// tried, so each try needs its own queued reply. A wrong passphrase must leave the existing file
// as it was, even though the user agreed to replace it.
TEST_F(DialogTest, DecryptGivesTheLetterBackAfterAWrongPassphraseWasTriedFirst) {
    encryptLetter(folder, "open sesame, please");
    // encryptLetter leaves no letter.txt, so this other text is what the dialog finds under its
    // output name.
    folder.write("letter.txt", "a text file of the same name\r\n");
    dialogs::frmDecrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt.age");
    fake::FakeWindow& shown = window(kDecryptDialog);
    desktop.willAnswer(platform::Answer::Yes);  // replace letter.txt
    answer(kDecryptDialog, "open sesame");

    const Message replace = replaceQuestion("letter.txt", "Decryption Request");
    EXPECT_THAT(desktop.messages(), ElementsAre(replace, kIncorrect));
    ASSERT_TRUE(dialog.loaded());
    // The wrong passphrase stays in the box, so the user can correct it instead of typing it anew.
    EXPECT_EQ(shown.textBox("txtGetPassphrase").text(), "open sesame");
    EXPECT_EQ(shown.mousePointer(), platform::MousePointer::Default);
    EXPECT_EQ(folder.read("letter.txt"), "a text file of the same name\r\n");

    desktop.willAnswer(platform::Answer::Yes);
    answer(kDecryptDialog, "open sesame, please");

    const Message decrypted =
        completion("Decryption Complete!", "Decryption Request", "letter.txt");
    // The list holds both tries: question and refusal from the first, then question and completion
    // from the second.
    EXPECT_THAT(desktop.messages(), ElementsAre(replace, kIncorrect, replace, decrypted));
    EXPECT_EQ(folder.read("letter.txt"), kLetter);
    EXPECT_TRUE(inOrder(desktop.journal(),
                        {"pointer frmDecrypt hourglass", "busy Checking the passphrase...",
                         "pointer frmDecrypt default", "message " + decrypted.text,
                         "enable RTFPrint", "unload frmDecrypt"}));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_TRUE(document->enabled());
}

// A file whose scrypt asks more than usual is tried only when the user agrees, told the cost.
TEST_F(DialogTest, DecryptAsksBeforeTryingAPassphraseOnAFileOfCostlyScrypt) {
    encryptLetter(folder, "open sesame, please");
    std::string file = folder.read("letter.txt.age");
    // The search finds the space, and adding 1 moves on to the digit: a match at index 40 gives
    // 41. This relies on encryptLetter using work factor 1.
    const std::size_t factor = file.find(" 1\n") + 1;  // the stanza line's last word
    // One character gives way to two, so the file grows by a byte. The header's MAC no longer fits
    // after this, which does not matter here, since the user declines before any key is derived.
    folder.write("letter.txt.age", file.replace(factor, 1, "20"));
    dialogs::frmDecrypt dialog(desktop, *main, *document);
    open(dialog, "letter.txt.age");
    desktop.willAnswer(platform::Answer::No);
    answer(kDecryptDialog, "open sesame, please");

    // The work factor is a power of two, and age uses scrypt with a block size of 8, so the memory
    // is 128 * 8 * 2^20 bytes, which is 1 GiB.
    EXPECT_THAT(
        desktop.messages(),
        ElementsAre(Message{"Each Passphrase tried on this file takes 1 GiB of memory and "
                            "about 2 seconds, far more than usual.  Try a Passphrase on it?",
                            292, "Decrypt"}));
    EXPECT_TRUE(dialog.loaded());
    // With the answer No the dialog never reaches the hourglass, so no passphrase was tried.
    EXPECT_THAT(linesAfter(desktop.journal(), "pointer frmDecrypt"), IsEmpty());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter.txt.age"});
}

using PassphraseDialog = EachDialog;

// Unlike a password, a passphrase is taken as typed: spaces are characters like any other.
TEST_P(PassphraseDialog, RefusesOnlyAnEmptyPassphrase) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    auto dialog = make(kind);
    dialog->Load();
    // For a dialog with a confirm box this empties both boxes, so they agree and the missing
    // passphrase is the only complaint.
    answer(kind, "");

    EXPECT_THAT(desktop.messages(),
                ElementsAre(Message{"No Passphrase Entered!", 48, "Passphrase Error"}));
    ASSERT_TRUE(dialog->loaded());

    if (!kind.confirmBox.empty()) desktop.willAnswer(platform::Answer::No);  // weak: declined
    // Three spaces have to bring up a different message: the weakness question when encrypting,
    // the wrong passphrase when decrypting.
    answer(kind, "   ");
    EXPECT_NE(desktop.messages().back().text, "No Passphrase Entered!");
}

// Uses one list twice: first as the passphrase boxes to type into, then, with the other controls
// appended, as the expected focus order. The list must therefore grow in the order in which the
// focus moves, starting with the passphrase box.
TEST_P(PassphraseDialog, BoxesHaveTheFocusHideWhatIsTypedAndTakeAnyLength) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    auto dialog = make(kind);
    dialog->Load();
    // 100 characters would show a length limit on the box, as the text read back would be shorter.
    const std::string longPassphrase(100, 'x');

    std::vector<std::string> boxes{kind.passwordBox};
    if (!kind.confirmBox.empty()) boxes.push_back(kind.confirmBox);
    for (const std::string& box : boxes) {
        window(kind).type(box, longPassphrase);
        EXPECT_EQ(window(kind).textBox(box).text(), longPassphrase) << box;
        EXPECT_EQ(window(kind).textBox(box).shown(), std::string(100, '*')) << box;
    }
    // Encrypting gives seven stops in all, from the two boxes to No; decrypting gives three: its
    // box, Yes and No.
    if (!kind.confirmBox.empty()) {
        boxes.insert(boxes.end(), {"cmdSuggest", "txtRecipients", "cmdRecipientsFile"});
    }
    boxes.insert(boxes.end(), {"cmdYes", "cmdNo"});
    EXPECT_EQ(window(kind).focusOrder(), boxes);
}

// Enter in a passphrase box presses Yes, which here finds no passphrase.
TEST_P(PassphraseDialog, EnterInEachPassphraseBoxPressesYes) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    auto dialog = make(kind);
    dialog->Load();
    std::vector<std::string> boxes{kind.passwordBox};
    if (!kind.confirmBox.empty()) boxes.push_back(kind.confirmBox);
    for (const std::string& box : boxes) window(kind).pressEnter(box);
    // One message for each box: two when encrypting, one when decrypting. A box that ignored Enter
    // would leave the list short.
    EXPECT_EQ(desktop.messages(),
              std::vector<Message>(boxes.size(),
                                   Message{"No Passphrase Entered!", 48, "Passphrase Error"}));
}

// The protection dialogs keep Enter from starting the work, as they always have.
TEST_F(DialogTest, EnterInAProtectionDialogsPasswordBoxStartsNothing) {
    // Both dialogs run on the same desktop and folder. The second pass protects the letter anew
    // and removes the clear copy left by the first.
    for (const DialogKind* kind : {&kProtectDialog, &kUnprotectDialog}) {
        desktop.willChooseFile(prepareChosenFile(*kind));
        auto dialog = make(*kind);
        dialog->Load();
        window(*kind).pressEnter(kind->passwordBox);
        EXPECT_THAT(desktop.messages(), IsEmpty()) << kind->form;
        // Closes the dialog before the next pass loads another one on the same desktop.
        dialog->Unload();
    }
}

// GoogleTest evaluates the values when it registers the tests, after static initialisation, so the
// constants defined in another source file are ready by then. The form name serves as the test
// name suffix and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Dialogs, PassphraseDialog, testing::Values(kEncryptDialog, kDecryptDialog),
                         [](const auto& info) { return info.param.form; });

}  // namespace
}  // namespace kestrelle::dialogs_test
