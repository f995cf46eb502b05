// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "dialog_fixture.h"
#include "dialogs/frmProtect.h"

namespace kestrelle::dialogs_test {
namespace {

using fake::inOrder;
using fake::linesAfter;
using fake::Message;
using testing::ElementsAre;

// Protects a three-line letter through the dialog and checks the file written, the untouched
// original, the progress bar and the order of events on the desktop. The journal of the fake
// desktop records the events, and this helper counts the lines of the output.
std::ptrdiff_t lineCount(const std::string& bytes) {
    // Counts carriage returns, so "a\r\nb" gives 1: a last line without an ending is left out.
    return std::count(bytes.begin(), bytes.end(), '\r');
}

TEST_F(DialogTest, ProtectsTheChosenLetterWhileTheProgressBarFollowsItsLines) {
    folder.write("letter.txt", kLetter);
    dialogs::frmProtect dialog(desktop, *main, *document);
    open(dialog, "letter.txt");
    answer(kProtectDialog, "secret");

    const Message complete = completion("Protection Complete!", "Protection Request", "letter.kst");
    EXPECT_THAT(desktop.messages(), ElementsAre(complete));
    ASSERT_EQ(folder.names(), (std::vector<std::string>{"letter.kst", "letter.txt"}));
    EXPECT_EQ(lineCount(folder.read("letter.kst")), 5);  // password, scheme, three lines
    EXPECT_EQ(folder.read("letter.txt"), kLetter);
    // Three body lines give Max 3. Repeated settings are journalled too, which is why 1 and 3 each
    // appear twice.
    EXPECT_THAT(linesAfter(desktop.journal(), "progress frmProtect "),
                ElementsAre("Visible 1", "Min 1", "Max 3", "Value 1", "Value 1", "Value 2",
                            "Value 3", "Value 3"));
    EXPECT_TRUE(inOrder(
        desktop.journal(),
        {"pointer frmProtect hourglass", "progress frmProtect Min 1", "pointer frmProtect default",
         "message " + complete.text, "enable RTFPrint", "unload frmProtect"}));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_TRUE(document->enabled());
    EXPECT_EQ(lastStatus(), (fake::StatusText{"Press F1 to get Help", true}));
}

}  // namespace
}  // namespace kestrelle::dialogs_test
