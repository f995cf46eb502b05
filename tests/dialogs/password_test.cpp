#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace kestrelle::dialogs_test {
namespace {

using fake::Message;
using testing::ElementsAre;
using testing::IsEmpty;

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
    EXPECT_EQ(desktop.messages().size(), 2u);
    EXPECT_THAT(fake::linesAfter(desktop.journal(), "pointer " + kind.form), IsEmpty());
    EXPECT_EQ(folder.names(), std::vector<std::string>{kind.chosenFile});
    EXPECT_FALSE(document->enabled());
}

TEST_P(EachDialog, PasswordBoxHasTheFocusHidesWhatIsTypedAndTakesTwelveCharacters) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    auto dialog = make(kind);
    dialog->Load();

    window(kind).type(kind.passwordBox, "abcdefghijklmnop");

    EXPECT_EQ(window(kind).textBox(kind.passwordBox).text(), "abcdefghijkl");
    EXPECT_EQ(window(kind).textBox(kind.passwordBox).shown(), "************");
    const std::vector<std::string> focus = window(kind).focusOrder();
    EXPECT_THAT(focus, ElementsAre(kind.passwordBox, "cmdYes", "cmdNo"));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EachDialog, testing::Values(kProtectDialog, kUnprotectDialog),
                         [](const auto& info) { return info.param.form; });

}  // namespace
}  // namespace kestrelle::dialogs_test
