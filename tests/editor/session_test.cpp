// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/session.h"
#include "encrypted_letter.h"
#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;

class SessionTest : public MainWindowTest {
protected:
    std::string open(const std::string& name, const std::string& text) {
        folder.write(name, text);
        desktop.willChooseFile(folder.path(name));
        window().press("Ctrl+O");
        return folder.path(name);
    }
    // The next start, on the same settings and state folder.
    struct NextRun {
        NextRun(const fake::FakeSettings& settings, const std::string& state, files::Files& files)
            : desktop(state), main(desktop, files) {
            desktop.settings() = settings;
            main.Start();
            main.restoreSession();
        }
        fake::FakePlatform desktop;
        editor::frmMain main;
    };
    std::vector<std::string> tabs(fake::FakePlatform& platform) {
        std::vector<std::string> captions;
        for (const auto& tab : platform.mainWindow().documentTabs())
            captions.push_back(tab.caption);
        return captions;
    }
};

// No session came back at the next start. An encrypted document comes back locked, its text
// decrypted only once the user unlocks it; nothing of any text is in the session file.
TEST_F(SessionTest, TheDocumentsOpenAtExitComeBackInOrderWithTheirCaretsEncryptedOnesLocked) {
    start();
    open("first.txt", "one\r\ntwo\r\nthree");
    documentBox().select(6, 0);  // line 2, column 3
    const std::string letter = writeLetter(folder, true);
    desktop.willChooseFile(letter);
    desktop.willTypePassphrase(kPassphrase);
    window().press("Ctrl+O");
    open("second.txt", "second");
    window().press("Ctrl+N");  // a new document has no file: it does not come back
    window().clickTab(0);
    window().press("Ctrl+Q");
    ASSERT_TRUE(desktop.ended());
    const std::string session = folder.read("state/session");
    EXPECT_EQ(session.find("one"), std::string::npos);
    EXPECT_EQ(session.find("Dear Ann"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(folder.path("state/session")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    NextRun next(desktop.settings(), folder.path("state"), disk);
    EXPECT_THAT(tabs(next.desktop),
                ElementsAre("first.txt", "letter.txt.age (encrypted)", "second.txt"));
    EXPECT_EQ(next.desktop.mainWindow().activeDocumentTab(), 0u);
    EXPECT_EQ(next.main.document().RichTextBox1().caretPlace(), (platform::CaretPlace{2, 3}));
    EXPECT_TRUE(next.desktop.passphraseQuestions().empty());

    next.desktop.mainWindow().clickTab(1);
    EXPECT_TRUE(next.main.documentLocked());
    EXPECT_EQ(next.main.document().Text(), "");
    next.desktop.willTypePassphrase(kPassphrase);
    next.main.unlockDocument();
    EXPECT_EQ(next.main.document().Text(), kLetterShown);
    EXPECT_EQ(next.main.documentForm().lineEnd, text::LineEnd::CrLf);
}

TEST_F(SessionTest, AFileGoneSinceIsSaidOnceAndTheSettingTurnsTheSessionOff) {
    start();
    open("first.txt", "one");
    open("second.txt", "two");
    window().press("Ctrl+Q");
    std::filesystem::remove(folder.path("second.txt"));
    {
        NextRun next(desktop.settings(), folder.path("state"), disk);
        EXPECT_THAT(tabs(next.desktop), ElementsAre("first.txt"));
        EXPECT_EQ(next.desktop.mainWindow().statusText(), "second.txt is no longer there");
    }
    desktop.settings().setText("session/restore", "false");
    NextRun off(desktop.settings(), folder.path("state"), disk);
    EXPECT_THAT(tabs(off.desktop), ElementsAre("Untitled"));
}

TEST(SessionFile, ReadsBackWhatItWroteAndLeavesOutWhatIsNoSession) {
    const editor::Session session{
        .documents = {{.path = "/home/ann/100% notes\n.txt", .caret = {3, 7}},
                      {.path = "/home/ann/diary.age", .caret = {1, 1}, .encrypted = true}},
        .active = 1};
    EXPECT_EQ(editor::readSession(editor::sessionText(session)), session);
    EXPECT_EQ(editor::readSession("something else\n"), std::nullopt);
    const std::optional<editor::Session> damaged = editor::readSession(
        "kestrelle-session 1\nactive 9\ndoc x 1 plain /a\ndoc 1 1 plain /b\ndoc 1 1 rtf /c\n");
    ASSERT_TRUE(damaged);
    ASSERT_EQ(damaged->documents.size(), 1u);
    EXPECT_EQ(damaged->documents[0].path, "/b");
    EXPECT_EQ(damaged->active, 0u);
}

}  // namespace
}  // namespace kestrelle::editor_test
