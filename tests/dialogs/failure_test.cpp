#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>

#include "dialog_fixture.h"
#include "failing_disk.h"

namespace kestrelle::dialogs_test {
namespace {

using fake::Message;
using testing::ElementsAre;

struct FailureCase {
    std::string story;
    DialogKind kind;
    void (*prepare)(fake::FakePlatform&, const test_support::TempFolder&);
    std::string chosen;
    std::optional<std::size_t> diskFailsAfter;  // bytes written before the disk is full
};
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.story;
}

std::map<std::string, std::string> contents(const test_support::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.names()) files[name] = folder.read(name);
    return files;
}

class FailingWork : public DialogTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailingWork, ShowsTheFailureLeavesTheFolderAsItWasAndUnloads) {
    const FailureCase& row = GetParam();
    row.prepare(desktop, folder);
    const auto before = contents(folder);
    FailingDisk disk(row.diskFailsAfter.value_or(SIZE_MAX));
    auto dialog = make(row.kind, disk);
    desktop.willChooseFile(folder.path(row.chosen));
    dialog->Load();
    window(row.kind).type(row.kind.passwordBox, "secret");
    window(row.kind).click("cmdYes");

    EXPECT_THAT(desktop.messages(),
                ElementsAre(Message{row.kind.failureText, 16, "Protection Error"}));
    EXPECT_EQ(contents(folder), before);  // no partial file, an older one untouched
    EXPECT_TRUE(fake::inOrder(desktop.journal(),
                              {"pointer " + row.kind.form + " default",
                               "message " + row.kind.failureText, "unload " + row.kind.form}));
    EXPECT_FALSE(dialog->loaded());
    EXPECT_TRUE(document->enabled());
    EXPECT_EQ(lastStatus(), (fake::StatusText{"Press F1 to get Help", true}));
}

const std::string kOlder = "an older file of that name\r\n";

void protectedLetterOnly(fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
    protectLetter(desktop, folder, "secret");
    std::filesystem::remove(folder.path("letter.txt"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogs, FailingWork, testing::Values(
    FailureCase{"ProtectAFileNameWithoutADot", kProtectDialog,
                [](fake::FakePlatform&, const test_support::TempFolder& folder) {
                    folder.write("readme", kLetter);
                },
                "readme", std::nullopt},
    FailureCase{"ProtectOnADiskThatFillsUp", kProtectDialog,
                [](fake::FakePlatform&, const test_support::TempFolder& folder) {
                    folder.write("letter.txt", kLetter);
                    folder.write("letter.kst", kOlder);
                },
                "letter.txt", 10},
    FailureCase{"ProtectAFileThatWouldBeReplacedByItsOwnProtection", kProtectDialog,
                [](fake::FakePlatform&, const test_support::TempFolder& folder) {
                    folder.write("notes.kst", kLetter);
                },
                "notes.kst", std::nullopt},
    FailureCase{"UnprotectAOneLineFile", kUnprotectDialog,
                [](fake::FakePlatform&, const test_support::TempFolder& folder) {
                    folder.write("one.kst", "ABC\r\n");
                },
                "one.kst", std::nullopt},
    FailureCase{"UnprotectOnADiskThatFillsUp", kUnprotectDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    protectedLetterOnly(desktop, folder);
                    folder.write("letter.txt", kOlder);
                },
                "letter.kst", 10},
    FailureCase{"UnprotectAFileNameWithoutADot", kUnprotectDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    protectedLetterOnly(desktop, folder);
                    std::filesystem::rename(folder.path("letter.kst"), folder.path("letter"));
                },
                "letter", std::nullopt},
    FailureCase{"UnprotectAFileThatWouldBeReplacedByItsOwnText", kUnprotectDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    protectedLetterOnly(desktop, folder);
                    std::filesystem::rename(folder.path("letter.kst"), folder.path("letter.txt"));
                },
                "letter.txt", std::nullopt}),
    [](const auto& info) { return info.param.story; });
// clang-format on

}  // namespace
}  // namespace kestrelle::dialogs_test
