// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/frmProtect.h"

namespace kestrelle::dialogs_test {
namespace {

using fake::Message;
using testing::ElementsAre;
using testing::IsEmpty;

// Covers what the password box accepts and what the Yes button refuses. A refused password brings
// one warning and leaves the dialog loaded with the typed text, and no work starts. The tests see
// this from the journal, where work would show as a change of the form's pointer, and from the
// folder's unchanged list of names.
TEST_P(EachDialog, RefusesAnEmptyPasswordAndOneOfSpacesOnly) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    auto dialog = make(kind);
    dialog->Load();

    const Message refused{"No Password Entered!", 48, "Password Error"};
    for (const std::string typed : {"", "   "}) {
        window(kind).type(kind.passwordBox, typed);
        window(kind).click("cmdYes");
        EXPECT_EQ(desktop.messages().back(), refused) << '"' << typed << '"';
        ASSERT_TRUE(dialog->loaded());
        EXPECT_EQ(window(kind).textBox(kind.passwordBox).text(), typed);
    }
    // Both refusals have the same text, so only the count shows that the second click brought its
    // own message.
    EXPECT_EQ(desktop.messages().size(), 2u);
    EXPECT_THAT(fake::linesAfter(desktop.journal(), "pointer " + kind.form), IsEmpty());
    EXPECT_EQ(folder.names(), std::vector<std::string>{kind.chosenFile});
    // The dialog is still open, so the document stays disabled.
    EXPECT_FALSE(document->enabled());
}

TEST_P(EachDialog, PasswordBoxHasTheFocusHidesWhatIsTypedAndTakesTwelveCharacters) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    auto dialog = make(kind);
    dialog->Load();

    // Of these sixteen letters the box keeps the first twelve, a to l, and shows twelve asterisks.
    window(kind).type(kind.passwordBox, "abcdefghijklmnop");

    EXPECT_EQ(window(kind).textBox(kind.passwordBox).text(), "abcdefghijkl");
    EXPECT_EQ(window(kind).textBox(kind.passwordBox).shown(), "************");
    const std::vector<std::string> focus = window(kind).focusOrder();
    EXPECT_THAT(focus, ElementsAre(kind.passwordBox, "cmdYes", "cmdNo"));
}

// Each of these once protected a file that no typed password could unprotect again.
TEST_F(DialogTest, ProtectRefusesAPasswordThatWouldNotComeBack) {
    const std::string controlCharacter =
        "A password cannot hold control characters such as tabs or line breaks.";
    // The last password is split into two literals because a hex escape takes in every hex digit
    // that follows, and the e would become part of it. Its bytes fc and df do not form valid
    // UTF-8.
    const struct {
        std::string typed;
        std::string message;
    } rows[] = {
        {"pw\x02", controlCharacter},
        {"p\tw", controlCharacter},
        {"Gr\xfc\xdf"
         "e",
         "The password is not UTF-8 text."},
    };
    folder.write("letter.txt", kLetter);
    dialogs::frmProtect dialog(desktop, *main, *document);
    open(dialog, "letter.txt");

    for (const auto& row : rows) {
        answer(kProtectDialog, row.typed);
        EXPECT_EQ(desktop.messages().back(), (Message{row.message, 48, "Password Error"}))
            << row.typed;
        // The next row types into this same dialog, so the loop cannot go on once it has unloaded.
        ASSERT_TRUE(dialog.loaded());
    }
    EXPECT_EQ(desktop.messages().size(), std::size(rows));
    EXPECT_THAT(fake::linesAfter(desktop.journal(), "pointer frmProtect"), IsEmpty());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter.txt"});
}

// Encrypt and decrypt are not listed, so the EachDialog tests above do not run for them.
INSTANTIATE_TEST_SUITE_P(Dialogs, EachDialog, testing::Values(kProtectDialog, kUnprotectDialog),
                         [](const auto& info) { return info.param.form; });

}  // namespace
}  // namespace kestrelle::dialogs_test
