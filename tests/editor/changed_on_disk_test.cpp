// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const fake::Message kChangedQuestion{
    "shopping.txt was changed by another program since you opened it.", 0, "Save File"};
constexpr const char* kOurs = "eggs milk\r\n";
constexpr const char* kTheirs = "milk\r\nLINE ADDED BY ANOTHER PROGRAM\r\n";

// What another program does to the file between Open and Save.
struct Change {
    const char* name;
    std::function<void(test_support::TempFolder&)> make;
};

// A file changed by another program after Open was overwritten by the next Save without a
// word: a synced folder's change was lost.
class ChangedOnDisk : public MainWindowTest, public testing::WithParamInterface<Change> {
protected:
    void openShopping() {
        folder.write("shopping.txt", "milk\r\n");
        desktop.willChooseFile(folder.path("shopping.txt"));
        window().press("Ctrl+O");
        documentBox().typeAtCaret("eggs ");
    }
};

TEST_P(ChangedOnDisk, SaveAsksBeforeItReplacesWhatAnotherProgramWrote) {
    start();
    openShopping();
    GetParam().make(folder);

    desktop.willChoose("Cancel");
    window().press("Ctrl+S");
    EXPECT_THAT(desktop.messages(), ElementsAre(kChangedQuestion));
    EXPECT_EQ(folder.read("shopping.txt"), kTheirs);
    EXPECT_EQ(main.DocDirty(), "Y");

    desktop.willChoose("Save as Copy...");
    desktop.willChooseFile(folder.path("shopping copy.txt"));
    window().press("Ctrl+S");
    EXPECT_EQ(folder.read("shopping copy.txt"), kOurs);
    EXPECT_EQ(folder.read("shopping.txt"), kTheirs);

    // The copy is the document's file now; back to the first, the question comes again.
    desktop.willChooseFile(folder.path("shopping.txt"));
    desktop.willChoose("Overwrite");
    window().press("Ctrl+Shift+S");
    EXPECT_EQ(folder.read("shopping.txt"), kOurs);
    EXPECT_EQ(main.DocDirty(), "N");
    const std::size_t asked = desktop.messages().size();
    window().press("Ctrl+S");  // as the program left it: nothing to ask
    EXPECT_EQ(desktop.messages().size(), asked);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, ChangedOnDisk,
    testing::Values(Change{"Appended",
                           [](test_support::TempFolder& folder) {
                               folder.write("shopping.txt", kTheirs);
                           }},
                    // As editors and sync tools save: a new file renamed over the old one.
                    Change{"RenamedOver",
                           [](test_support::TempFolder& folder) {
                               folder.write("new.tmp", kTheirs);
                               std::filesystem::rename(folder.path("new.tmp"),
                                                       folder.path("shopping.txt"));
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, SaveWritesAgainAFileAnotherProgramDeleted) {
    start();
    folder.write("shopping.txt", "milk\r\n");
    desktop.willChooseFile(folder.path("shopping.txt"));
    window().press("Ctrl+O");
    std::filesystem::remove(folder.path("shopping.txt"));
    window().press("Ctrl+S");
    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_EQ(folder.read("shopping.txt"), "milk\r\n");
}

}  // namespace
}  // namespace kestrelle::editor_test
