// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/frmProtect.h"
#include "dialogs/frmUNProtect.h"

namespace kestrelle::dialogs_test {
namespace {

using fake::inOrder;
using fake::linesAfter;
using fake::Message;
using testing::ElementsAre;

// Takes protected letters back to plain text and checks the password rules on the way: it must
// match in case and in leading spaces, and a wrong one leaves the dialog open for another try. The
// tests first make letter.kst, by the fixture's helper or by the protect dialog itself, then
// submit passwords to the unprotect dialog. The messages of the desktop add up within a test, so
// each list expected holds the whole conversation so far.
const Message kIncorrect{"Password Incorrect!", 16, "Password Error"};

TEST_F(DialogTest, GivesTheLetterBackForTheRightPassword) {
    protectLetter("secret");
    // With the original gone, the text read at the end can only come from the dialog, and no
    // replace question joins the messages.
    std::filesystem::remove(folder.path("letter.txt"));
    dialogs::frmUNProtect dialog(desktop, *main, *document);
    open(dialog, "letter.kst");
    answer(kUnprotectDialog, "secret");

    const Message complete =
        completion("UNProtection Complete!", "UNProtection Request", "letter.txt");
    EXPECT_THAT(desktop.messages(), ElementsAre(complete));
    EXPECT_EQ(folder.read("letter.txt"), kLetter);
    // Five lines in the protected file: value 0 once the password is accepted, then one
    // value per body line, then the maximum.
    EXPECT_THAT(linesAfter(desktop.journal(), "progress frmUNProtect "),
                ElementsAre("Visible 1", "Value 0", "Min 1", "Max 5", "Value 1", "Value 2",
                            "Value 3", "Value 5"));
    EXPECT_TRUE(inOrder(desktop.journal(),
                        {"pointer frmUNProtect hourglass", "pointer frmUNProtect default",
                         "message " + complete.text, "enable RTFPrint", "unload frmUNProtect"}));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_TRUE(document->enabled());
    EXPECT_EQ(lastStatus(), (fake::StatusText{"Press F1 to get Help", true}));
}

TEST_F(DialogTest, AWrongPasswordKeepsTheDialogOpenForTheRightOne) {
    protectLetter("Secret");
    folder.write("letter.txt", "a text file of the same name\r\n");
    dialogs::frmUNProtect dialog(desktop, *main, *document);
    open(dialog, "letter.kst");
    fake::FakeWindow& shown = window(kUnprotectDialog);
    // Differs from the real password only in the case of its first letter.
    shown.type("txtGetPassword", "secret");
    // Queued before the click because the replace question comes first, ahead of the check of the
    // password.
    desktop.willAnswer(platform::Answer::Yes);  // replace letter.txt
    shown.click("cmdYes");

    const Message replace = replaceQuestion("letter.txt", "UNProtection Request");
    EXPECT_THAT(desktop.messages(), ElementsAre(replace, kIncorrect));
    // Fatal, because the second try below needs the window still open.
    ASSERT_TRUE(dialog.loaded());
    EXPECT_EQ(shown.textBox("txtGetPassword").text(), "secret");
    EXPECT_EQ(shown.mousePointer(), platform::MousePointer::Default);
    EXPECT_FALSE(document->enabled());
    // The user agreed to the replacement, yet a wrong password must leave the older file alone.
    EXPECT_EQ(folder.read("letter.txt"), "a text file of the same name\r\n");

    shown.type("txtGetPassword", "Secret");
    // Each try raises the question anew and needs its own answer.
    desktop.willAnswer(platform::Answer::Yes);
    shown.click("cmdYes");

    EXPECT_THAT(desktop.messages(), ElementsAre(replace, kIncorrect, replace,
                                                completion("UNProtection Complete!",
                                                           "UNProtection Request", "letter.txt")));
    EXPECT_EQ(folder.read("letter.txt"), kLetter);
    EXPECT_FALSE(dialog.loaded());
}

TEST_F(DialogTest, LeadingSpacesOfAPasswordAreKeptFromOneDialogToTheOther) {
    folder.write("letter.txt", kLetter);
    dialogs::frmProtect protect(desktop, *main, *document);
    open(protect, "letter.txt");
    answer(kProtectDialog, "  a");
    std::filesystem::remove(folder.path("letter.txt"));

    dialogs::frmUNProtect unprotect(desktop, *main, *document);
    open(unprotect, "letter.kst");
    // If both dialogs dropped the leading spaces, this password would be accepted and kIncorrect
    // would be missing from the messages.
    answer(kUnprotectDialog, "a");
    // Goes to the same window, which the wrong password has left open.
    answer(kUnprotectDialog, "  a");

    EXPECT_THAT(
        desktop.messages(),
        ElementsAre(completion("Protection Complete!", "Protection Request", "letter.kst"),
                    kIncorrect,
                    completion("UNProtection Complete!", "UNProtection Request", "letter.txt")));
    EXPECT_EQ(folder.read("letter.txt"), kLetter);
}

}  // namespace
}  // namespace kestrelle::dialogs_test
