// SPDX-License-Identifier: MIT
// What keeps an encrypted document's text from leaving the program unasked: the print question,
// the secret clipboard and no core files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "age/age_files.h"
#include "editor/document_clipboard.h"
#include "encrypted_letter.h"
#include "fake/journal.h"
#include "files/bytes.h"
#include "main_window_fixture.h"
#include "platform/message_box.h"
#include "services/core_dumps.h"
#include "support/core_dump_state.h"

namespace kestrelle::editor_test {
namespace {

using testing::Contains;
using testing::Not;

const fake::Message kPrintQuestion{
    "Print the decrypted text?  The printer's spool will hold it unencrypted.", 292, "Print"};
// The setting is in seconds and passTime counts milliseconds.
constexpr int kClearMs = editor::DocumentClipboard::kDefaultClearSeconds * 1000;

class PrivateDocument : public MainWindowTest {
protected:
    // Starts with the letter open: from an encrypted file, or a plain one.
    void openLetter(bool encrypted) {
        const std::string path = writeLetter(folder, encrypted);
        if (encrypted) desktop.willTypePassphrase(kPassphrase);
        start();
        desktop.willChooseFile(path);
        window().press("Ctrl+O");
        ASSERT_EQ(main.documentEncrypted(), encrypted);
    }
    void copyKey() {
        documentBox().select(14, 3);  // "key"
        window().press("Ctrl+C");
    }
};

struct PrintRow {
    const char* name;
    bool encrypted;
    // Empty when no question is expected; no answer is then queued.
    std::optional<platform::Answer> answer;
    bool printed;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PrintRow. Without it a failing row would be shown as raw bytes.
void PrintTo(const PrintRow& row, std::ostream* out) {
    *out << row.name;
}

class PrintingPrivateDocument : public PrivateDocument,
                                public testing::WithParamInterface<PrintRow> {};

TEST_P(PrintingPrivateDocument, AnEncryptedDocumentIsPrintedOnlyWhenTheUserSaysSo) {
    openLetter(GetParam().encrypted);
    if (GetParam().answer) desktop.willAnswer(*GetParam().answer);
    window().press("Ctrl+P");

    // Value turns the matcher into a bool, so one line checks both that the question was asked for
    // an encrypted document and that it was not asked for a plain one.
    EXPECT_EQ(testing::Value(desktop.messages(), Contains(kPrintQuestion)), GetParam().encrypted);
    EXPECT_EQ(testing::Value(desktop.journal(), Contains("printer EndDoc")), GetParam().printed);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, PrintingPrivateDocument,
    testing::Values(PrintRow{"EncryptedNo", true, platform::Answer::No, false},
                    PrintRow{"EncryptedYes", true, platform::Answer::Yes, true},
                    PrintRow{"PlainWithoutAQuestion", false, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrivateDocument, PrintPreviewOfAnEncryptedDocumentAsksNothing) {
    openLetter(true);
    main.mnuFilePrintPreview_Click();
    EXPECT_THAT(desktop.messages(), Not(Contains(kPrintQuestion)));
    EXPECT_THAT(desktop.journal(), Contains("print preview"));
}

TEST_F(PrivateDocument, TextCopiedFromAnEncryptedDocumentIsSecretAndClearedAfterThirtySeconds) {
    openLetter(true);
    copyKey();
    EXPECT_EQ(desktop.clipboard, "key");
    EXPECT_TRUE(desktop.clipboardSecret);

    // One millisecond short of the limit the text must still be there; the next millisecond clears
    // it.
    desktop.passTime(kClearMs - 1);
    EXPECT_EQ(desktop.clipboard, "key");
    desktop.passTime(1);
    EXPECT_EQ(desktop.clipboard, "");
    EXPECT_THAT(desktop.journal(), Contains("clipboard cleared"));
}

TEST_F(PrivateDocument, AClipboardThatHoldsSomethingElseSinceIsLeftAlone) {
    openLetter(true);
    copyKey();
    // Set directly on the fake desktop, as if another program had copied something. When the time
    // is up, the clearing must notice that the clipboard no longer holds the document's text.
    desktop.clipboard = "another program's text";
    desktop.clipboardSecret = false;
    desktop.passTime(kClearMs);
    EXPECT_EQ(desktop.clipboard, "another program's text");
}

TEST_F(PrivateDocument, TheClearingTimeIsASettingAndZeroKeepsTheTextUntilExit) {
    desktop.settings().setText(editor::DocumentClipboard::kClearSecondsKey, "0");
    // A day without input would lock the document, which clears the clipboard too.
    desktop.settings().setText(editor::LockTriggers::kIdleMinutesKey, "0");
    openLetter(true);
    copyKey();
    desktop.passTime(24 * 60 * 60 * 1000);
    EXPECT_EQ(desktop.clipboard, "key");

    window().choose("mnuFileExit");
    EXPECT_EQ(desktop.clipboard, "");
}

TEST_F(PrivateDocument, TextCopiedFromAPlainDocumentStaysAndIsNotSecret) {
    openLetter(false);
    copyKey();
    desktop.passTime(kClearMs);
    EXPECT_EQ(desktop.clipboard, "key");
    EXPECT_FALSE(desktop.clipboardSecret);
    window().choose("mnuFileExit");
    EXPECT_EQ(desktop.clipboard, "key");
}

// A file whose scrypt asks more than usual is tried only when the user agrees, told the cost.
TEST_F(PrivateDocument, AFileOfCostlyScryptIsOpenedOnlyWhenTheUserAgrees) {
    const std::string path = folder.path("costly.age");
    const age::Result made = age::encryptFromMemory(
        files::bytesOf("the key\r\n"), path, kPassphrase, files::systemFiles(), {.workFactor = 1});
    ASSERT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
    std::string file = folder.read("costly.age");
    const std::size_t factor = file.find(" 1\n") + 1;  // the stanza line's last word
    folder.write("costly.age", file.replace(factor, 1, "22"));
    start();
    desktop.willChooseFile(path);
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+O");

    EXPECT_EQ(desktop.messages().back(),
              (fake::Message{"Each Passphrase tried on this file takes 4 GiB of memory and about "
                             "8 seconds, far more than usual.  Try a Passphrase on it?",
                             292, "Decrypt"}));
    EXPECT_THAT(desktop.passphraseQuestions(), testing::IsEmpty());
    EXPECT_FALSE(main.documentEncrypted());
    EXPECT_EQ(main.document().Text(), "");
}

// scrypt runs away from the window's thread, which shows that it is busy meanwhile.
TEST_F(PrivateDocument, OpenAndSaveDeriveTheKeyWhileTheWindowSaysItIsBusy) {
    openLetter(true);
    EXPECT_THAT(desktop.journal(), Contains("busy Checking the passphrase..."));
    main.setDocDirty("Y");
    desktop.willTypePassphrase(kPassphrase);
    desktop.willChooseFile(folder.path("letter.txt.age"));
    window().press("Ctrl+Shift+S");  // a new header: a new key derivation
    EXPECT_THAT(desktop.journal(), Contains("busy Encrypting the document..."));
    EXPECT_EQ(main.DocDirty(), "N");
}

// The process may not write a core file while an encrypted document is open, and may again once
// it is closed.
TEST_F(PrivateDocument, CoreDumpsAreOffWhileAnEncryptedDocumentIsOpen) {
    const test_support::CoreDumpsAllowed allowed;
    if (!allowed.possible()) GTEST_SKIP() << "core files are not allowed here at all";
    openLetter(true);
    EXPECT_FALSE(services::coreDumpsAllowed());
    EXPECT_EQ(test_support::coreLimitShown(), "0");

    window().choose("mnuFileNew");
    EXPECT_FALSE(services::coreDumpsAllowed());  // it is still open, beside the new one
    window().clickTab(0);
    window().choose("mnuFileClose");
    EXPECT_TRUE(services::coreDumpsAllowed());
    EXPECT_NE(test_support::coreLimitShown(), "0");
}

}  // namespace
}  // namespace kestrelle::editor_test
