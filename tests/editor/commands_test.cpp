// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "main_window_fixture.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs the Protect, UNProtect, Encrypt and Decrypt commands of the main window against a fake
// desktop. A test first queues what the user will answer, such as a file choice or a cancel, and
// then sends the menu entry, key or button that consumes it. What happened is read back from the
// desktop's journal, the status texts, the messages and DocDirty. The parameterized story covers a
// cancelled dialog for each way in, and the later ones cover the save offer, a full protection and
// two dialogs open together.
struct Way {
    std::string story;
    std::function<bool(fake::FakeMainWindow&)> act;
    std::string statusText;
    std::string dialog;
    std::string fileDialogTitle;
};
// GoogleTest finds this by the type of its argument and uses it for failure output, so a failing
// row is named by its story.
void PrintTo(const Way& way, std::ostream* out) {
    *out << way.story;
}

// WithParamInterface adds GetParam() to a fixture that already is a GoogleTest fixture, without
// bringing in a second Test base.
class DialogCommand : public MainWindowTest, public testing::WithParamInterface<Way> {};

TEST_P(DialogCommand, NamesTheActivityWhileTheDialogAsksForItsFile) {
    const Way& way = GetParam();
    start();
    // Queued before the command because the dialog asks for its file while it loads. The cancel
    // unloads it again, so one action runs the whole path.
    desktop.willCancelFileDialog();

    ASSERT_TRUE(way.act(window()));

    // For F2 this reads: hourglass, status "Protect a Text File", load frmProtect, open "Choose a
    // Text File", unload frmProtect, default pointer. The pointer must come back after the unload,
    // on the cancelled path too.
    EXPECT_TRUE(fake::inOrder(
        desktop.journal(),
        {"pointer frmMain hourglass", "status " + way.statusText, "refresh", "load " + way.dialog,
         "open " + way.fileDialogTitle, "unload " + way.dialog, "pointer frmMain default"}));
    // The wildcard stands for the text that was there before the command. The list is exact, so a
    // second status text from the command would fail here.
    EXPECT_THAT(statusTexts(),
                ElementsAre(testing::_, fake::StatusText{way.statusText, true}, kReady));
    EXPECT_TRUE(document().enabled());
}

// Captures the bare pointer, which stays good until the test runs because the rows pass string
// literals.
const auto choose = [](const char* entry) {
    return [entry](fake::FakeMainWindow& window) { return window.choose(entry); };
};
const auto press = [](const char* key) {
    return [key](fake::FakeMainWindow& window) { return window.press(key); };
};
// A string_view does not own its characters, so the key passed in must outlive the suite.
const auto click = [](std::string_view button) {
    return [button](fake::FakeMainWindow& window) { return window.clickButton(button); };
};

// Four dialogs by three ways give twelve tests. The story becomes the end of the test name, so it
// must be unique and hold no signs: "ShiftF2" works where "Shift+F2" would be rejected.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, DialogCommand,
    testing::Values(
        Way{"ProtectMenu", choose("mnuProtectProtect"), "Protect a Text File", "frmProtect",
            "Choose a Text File"},
        Way{"F2", press("F2"), "Protect a Text File", "frmProtect", "Choose a Text File"},
        Way{"ProtectButton", click(toolbar::kProtect), "Protect a Text File", "frmProtect",
            "Choose a Text File"},
        Way{"UNProtectMenu", choose("mnuProtectUNProtect"), "UNProtect a .KST File", "frmUNProtect",
            "Choose a Protected File"},
        Way{"F3", press("F3"), "UNProtect a .KST File", "frmUNProtect", "Choose a Protected File"},
        Way{"UnprotectButton", click(toolbar::kUnprotect), "UNProtect a .KST File", "frmUNProtect",
            "Choose a Protected File"},
        Way{"EncryptMenu", choose("mnuProtectEncrypt"), "Encrypt a Text File", "frmEncrypt",
            "Choose a Text File"},
        Way{"ShiftF2", press("Shift+F2"), "Encrypt a Text File", "frmEncrypt",
            "Choose a Text File"},
        Way{"EncryptButton", click(toolbar::kEncrypt), "Encrypt a Text File", "frmEncrypt",
            "Choose a Text File"},
        Way{"DecryptMenu", choose("mnuProtectDecrypt"), "Decrypt a File", "frmDecrypt",
            "Choose an Encrypted File"},
        Way{"ShiftF3", press("Shift+F3"), "Decrypt a File", "frmDecrypt",
            "Choose an Encrypted File"},
        Way{"DecryptButton", click(toolbar::kDecrypt), "Decrypt a File", "frmDecrypt",
            "Choose an Encrypted File"}),
    [](const auto& info) { return info.param.story; });

// The code enables buttons by key: each key it names must be a button of the toolbar.
TEST_F(MainWindowTest, EveryToolbarKeyTheCodeNamesIsAButton) {
    using namespace toolbar;
    start();
    for (const std::string_view key : {kNew, kOpen, kSave, kPrint, kCut, kCopy, kPaste, kDelete,
                                       kProtect, kUnprotect, kEncrypt, kDecrypt, kLock, kHelp}) {
        EXPECT_NO_THROW(window().buttonEnabled(key)) << key;
    }
}

TEST_F(MainWindowTest, ToolbarKeysThatNameNoCommandDoNothing) {
    start();
    // A copy, since a reference to the live journal would compare it with itself.
    const fake::Journal before = desktop.journal();
    // Near misses in case, spacing and spelling: the match is exact, and "UNProtect" is a menu
    // spelling but not a button key.
    for (const std::string key : {"", "protect", "PROTECT", "Protect ", "UNProtect", "Unknown"}) {
        main.Toolbar1_ButtonClick(key);
    }
    EXPECT_EQ(desktop.journal(), before);
}

// The protection commands work on files: F2 and F3 (Find Next elsewhere, so pressed by habit)
// once asked to save and then emptied the document, even when the file dialog was cancelled.
TEST_F(MainWindowTest, TheProtectionCommandsLeaveAChangedDocumentAsItIs) {
    start();
    documentBox().type("draft");
    std::string typed = "draft";
    for (const char* shortcut : {"F2", "F3", "Shift+F2", "Shift+F3"}) {
        SCOPED_TRACE(shortcut);
        desktop.willCancelFileDialog();
        window().press(shortcut);

        EXPECT_THAT(desktop.messages(), IsEmpty());
        EXPECT_EQ(main.document().Text(), typed);
        EXPECT_EQ(main.DocDirty(), "Y");
        documentBox().typeAtCaret("!");  // and the user types on
        typed += "!";
    }
}

TEST_F(MainWindowTest, ProtectsALetterFromTheMainWindow) {
    start();
    folder.write("letter.txt", "Dear Ann,\r\nBob\r\n");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().press("F2");
    desktop.window("frmProtect").type("txtPassword", "secret");
    desktop.window("frmProtect").click("cmdYes");

    EXPECT_THAT(desktop.messages(),
                ElementsAre(fake::Message{"Protection Complete!\n" + folder.path("letter.kst"), 64,
                                          "Protection Request"}));
    EXPECT_TRUE(folder.exists("letter.kst"));
    EXPECT_THAT(statusTexts(),
                ElementsAre(testing::_, fake::StatusText{"Protect a Text File", true}, kReady));
    EXPECT_TRUE(document().enabled());
}

TEST_F(MainWindowTest, BothDialogsCanBeOpenAndAnOpenOneIsOnlyBroughtForward) {
    start();
    folder.write("letter.txt", "Dear Ann,\r\n");
    // Empty is enough, because this file is chosen but never unprotected.
    folder.write("other.kst", "");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().press("F2");
    desktop.willChooseFile(folder.path("other.kst"));
    window().clickButton(toolbar::kUnprotect);  // never disabled, also while a dialog is open
    window().clickButton(toolbar::kProtect);

    // Three commands but two file dialogs: the second Protect finds frmProtect loaded and asks for
    // nothing.
    EXPECT_EQ(desktop.fileDialogs().size(), 2u);
    // Shown once when opened and once when brought forward.
    EXPECT_EQ(fake::linesAfter(desktop.journal(), "show frmProtect").size(), 2u);
    EXPECT_TRUE(desktop.loaded("frmProtect"));
    EXPECT_TRUE(desktop.loaded("frmUNProtect"));
    EXPECT_THAT(desktop.messages(), IsEmpty());

    // One flag, not a count: the first dialog to leave gives the document back.
    desktop.window("frmUNProtect").click("cmdNo");
    EXPECT_TRUE(document().enabled());
    EXPECT_TRUE(desktop.loaded("frmProtect"));
}

}  // namespace
}  // namespace kestrelle::editor_test
