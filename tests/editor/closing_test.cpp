#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

TEST_F(MainWindowTest, ClosingEndsTheProgramWithoutOfferingToSaveAChangedDocument) {
    start();
    document().type("RichTextBox1", "draft");
    main.DocDirty = "Y";

    window().close();

    EXPECT_TRUE(desktop.ended());
    EXPECT_FALSE(desktop.loaded("RTFPrint"));
    EXPECT_TRUE(desktop.messages().empty());
    EXPECT_TRUE(desktop.fileDialogs().empty());
}

TEST_F(MainWindowTest, ClosingWhileADialogIsOpenLeavesNothingThatTouchesTheGoneDocument) {
    start();
    folder.write("letter.txt", "Dear Ann,\r\n");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().press("F2");
    window().choose("mnuHelpAbout");

    window().close();

    EXPECT_TRUE(desktop.ended());
    // The dialogs go with the main window, without running their unload steps.
}

}  // namespace
}  // namespace kestrelle::editor_test
