// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "platform/message_box.h"

namespace kestrelle::dialogs_test {
namespace {

using testing::ElementsAre;

// Submits a password dialog in a folder where the name of its output is already taken, once with
// No and once with Yes as the answer to the replace question. Each test has the fixture prepare
// the input, puts a marker text under the output name, loads the dialog and queues the answer
// before the password is submitted, because submitting raises the question. The suite repeats both
// for the four dialog kinds.
constexpr const char* kWrittenByHand = "written by hand since\r\n";

using ExistingOutput = EachDialog;

TEST_P(ExistingOutput, NoKeepsBothFilesAndEndsTheCommandWithNothingWritten) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    folder.write(kind.outputFile, kWrittenByHand);
    const std::string chosenBytes = folder.read(kind.chosenFile);
    auto dialog = make(kind);
    dialog->Load();
    desktop.willAnswer(platform::Answer::No);
    answer(kind, kind.password);

    EXPECT_THAT(desktop.messages(),
                ElementsAre(replaceQuestion(kind.outputFile, kind.requestTitle)));
    EXPECT_EQ(folder.read(kind.outputFile), kWrittenByHand);
    EXPECT_EQ(folder.read(kind.chosenFile), chosenBytes);
    // The two are the chosen file and the older output, so a temporary file left behind fails the
    // test as well.
    EXPECT_EQ(folder.names().size(), 2u);
    EXPECT_FALSE(dialog->loaded());
    EXPECT_TRUE(document->enabled());
    EXPECT_EQ(lastStatus(), (fake::StatusText{"Press F1 to get Help", true}));
}

TEST_P(ExistingOutput, YesReplacesItAndTheCompletionNamesTheFileWritten) {
    const DialogKind& kind = GetParam();
    desktop.willChooseFile(prepareChosenFile(kind));
    folder.write(kind.outputFile, kWrittenByHand);
    auto dialog = make(kind);
    dialog->Load();
    desktop.willAnswer(platform::Answer::Yes);
    answer(kind, kind.password);

    EXPECT_THAT(desktop.messages(),
                ElementsAre(replaceQuestion(kind.outputFile, kind.requestTitle),
                            completion(kind.completeText, kind.requestTitle, kind.outputFile)));
    // One expectation serves four kinds of output, so it shows that the marker text is gone, not
    // what replaced it.
    EXPECT_NE(folder.read(kind.outputFile), kWrittenByHand);
    EXPECT_FALSE(dialog->loaded());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ExistingOutput,
                         testing::Values(kProtectDialog, kUnprotectDialog, kEncryptDialog,
                                         kDecryptDialog),
                         [](const auto& info) { return info.param.form; });

}  // namespace
}  // namespace kestrelle::dialogs_test
