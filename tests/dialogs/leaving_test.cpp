// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "dialog_fixture.h"

namespace kestrelle::dialogs_test {
namespace {

using testing::IsEmpty;

using DialogLifecycle = EachDialog;

// Follows the four dialogs through loading and leaving without doing their work: by No, by the
// close box, by a cancelled file choice, and loaded a second time. Load disables the document,
// asks for a file and only then shows the window, so each test queues a file choice or a
// cancellation before calling it. Whichever way the dialog is left, the document must be enabled
// again and the status line back to its help text.
TEST_P(DialogLifecycle, AsksForItsFileBeforeItShowsItself) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    auto dialog = make(kind);
    dialog->Load();

    EXPECT_TRUE(
        fake::inOrder(desktop.journal(), {"load " + kind.form, "disable RTFPrint",
                                          "open " + kind.fileDialogTitle, "show " + kind.form}));
    ASSERT_EQ(desktop.fileDialogs().size(), 1u);
    const platform::CommonDialog& asked = desktop.fileDialogs().front();
    EXPECT_EQ(asked.Flags.number(), 4100u);
    EXPECT_EQ(asked.FileName, kind.fileNamePattern);
    EXPECT_TRUE(asked.CancelError);
    EXPECT_TRUE(window(kind).visible());
    EXPECT_TRUE(window(kind).progressBar("ProgressBar1").visible());
    EXPECT_EQ(window(kind).control("farContinue").text, kind.continueFrame);
}

TEST_P(DialogLifecycle, NoAndTheCloseBoxLeaveWithoutWritingAndGiveTheDocumentBack) {
    const DialogKind& kind = GetParam();
    const std::vector<std::pair<std::string, std::function<void(fake::FakeWindow&)>>> ways{
        {"No", [](fake::FakeWindow& shown) { shown.click("cmdNo"); }},
        {"close box", [](fake::FakeWindow& shown) { shown.pressCloseBox(); }},
    };
    // Prepared once for both rounds, so the folder should still hold this one name at the end.
    const std::string chosen = prepareChosenFile(kind);
    for (const auto& [way, leave] : ways) {
        desktop.willChooseFile(chosen);
        auto dialog = make(kind);
        dialog->Load();
        // The password is typed but not submitted, so there is something to discard when the
        // dialog is left.
        type(kind, kind.password);
        leave(window(kind));

        EXPECT_FALSE(dialog->loaded()) << way;
        EXPECT_TRUE(document->enabled()) << way;
        EXPECT_EQ(lastStatus(), (fake::StatusText{"Press F1 to get Help", true})) << way;
    }
    // Messages add up over both rounds, so one check after the loop covers the two ways of
    // leaving.
    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_EQ(folder.names(), std::vector<std::string>{kind.chosenFile});
}

TEST_P(DialogLifecycle, ACancelledFileChoiceLeavesNoDialogAndTheNextCommandAsksAgain) {
    const DialogKind& kind = GetParam();
    auto dialog = make(kind);
    desktop.willCancelFileDialog();
    dialog->Load();

    EXPECT_FALSE(dialog->loaded());
    EXPECT_TRUE(document->enabled());
    EXPECT_EQ(lastStatus(), (fake::StatusText{"Press F1 to get Help", true}));
    EXPECT_THAT(desktop.messages(), IsEmpty());

    desktop.willChooseFile(prepareChosenFile(kind));
    // The same object is loaded again, so a cancelled Load must leave it usable. The count below
    // is 2 because the cancelled file dialog is counted as well.
    dialog->Load();
    EXPECT_EQ(desktop.fileDialogs().size(), 2u);
    EXPECT_TRUE(window(kind).visible());
}

TEST_P(DialogLifecycle, ADialogLoadedAgainStartsAfresh) {
    const DialogKind& kind = GetParam();
    const std::string chosen = prepareChosenFile(kind);
    auto dialog = make(kind);
    desktop.willChooseFile(chosen);
    dialog->Load();
    type(kind, kind.password);
    window(kind).click("cmdNo");

    desktop.willChooseFile(chosen);
    dialog->Load();

    // The last file dialog belongs to the second Load; the pattern in it shows that the file
    // chosen before was not carried over.
    EXPECT_EQ(desktop.fileDialogs().back().FileName, kind.fileNamePattern);
    EXPECT_EQ(window(kind).textBox(kind.passwordBox).text(), "");
    const platform::ProgressBar& bar = window(kind).progressBar("ProgressBar1");
    EXPECT_EQ(bar.min(), 0);
    EXPECT_EQ(bar.max(), 100);
    EXPECT_EQ(bar.value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLifecycle,
                         testing::Values(kProtectDialog, kUnprotectDialog, kEncryptDialog,
                                         kDecryptDialog),
                         [](const auto& info) { return info.param.form; });

}  // namespace
}  // namespace kestrelle::dialogs_test
