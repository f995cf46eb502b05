// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "encrypted_letter.h"
#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using files::bytesOf;
using testing::IsEmpty;

constexpr const char* kSecret = "Bank login: jdoe / Hunter2!";
constexpr const char* kNewPassphrase = "orbit lantern quarry velvet mosaic";
constexpr auto kPause = editor::frmMain::kRecoveryPauseMs;

class EncryptedNotes : public MainWindowTest {
protected:
    // Every file under the test's folder, the state folder's recovery copies among them.
    std::vector<std::string> filesHolding(const std::string& marker) {
        std::vector<std::string> holding;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.root())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(file), {}};
            if (bytes.find(marker) != std::string::npos) holding.push_back(entry.path());
        }
        return holding;
    }
    std::string decrypted(const std::string& name, const std::string& passphrase) {
        const age::DecryptedText back =
            age::decryptBytes(bytesOf(folder.read(name)), folder.path(name), passphrase);
        EXPECT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
        return back.text;
    }
};

// A passphrase note could not start out encrypted: a plain recovery copy was written 3 s after
// typing stopped, and a note saved as diary.age was written in clear.
TEST_F(EncryptedNotes, ANoteBornEncryptedNeverReachesTheDiskInClear) {
    start();
    desktop.willChoose("Passphrase...");
    desktop.willTypePassphrase(kNewPassphrase);
    window().choose("mnuFileNewEncrypted");
    ASSERT_TRUE(main.documentEncrypted());
    documentBox().typeAtCaret(kSecret);
    desktop.passTime(kPause);
    main.settleRecovery();
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());

    const std::size_t asked = desktop.passphraseQuestions().size();
    desktop.willChooseFile(folder.path("diary.age"));
    window().press("Ctrl+S");  // only where: the key is the note's since its birth
    EXPECT_EQ(desktop.fileDialogs().back().FileName, desktop.documents + "/Untitled.age");
    EXPECT_EQ(desktop.passphraseQuestions().size(), asked);
    EXPECT_EQ(decrypted("diary.age", kNewPassphrase), kSecret);
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
    EXPECT_EQ(window().caption(), "diary.age (encrypted) \u2014 Kestrelle v1.2");
}

// A plain note saved under a name ending in ".age" is encrypted, or another name is asked.
TEST_F(EncryptedNotes, APlainNoteSavedUnderAnAgeNameIsEncryptedOrNamedAgain) {
    start();
    documentBox().typeAtCaret(kSecret);
    desktop.willChooseFile(folder.path("diary.age"));
    desktop.willAnswer(platform::Answer::No);
    desktop.willChooseFile(folder.path("diary.txt"));
    window().press("Ctrl+Shift+S");
    EXPECT_EQ(desktop.messages().front().text, "Encrypt diary.age with a passphrase?");
    EXPECT_FALSE(folder.exists("diary.age"));
    EXPECT_EQ(folder.read("diary.txt"), kSecret);
    EXPECT_FALSE(main.documentEncrypted());

    // Encrypt This Document: the file beside it, which the document becomes; the plain
    // original goes only when the user says so.
    desktop.willChooseFile(folder.path("diary.txt.age"));
    desktop.willTypePassphrase(kNewPassphrase);
    desktop.willAnswer(platform::Answer::Yes);
    window().choose("mnuFileEncryptDocument");
    EXPECT_EQ(desktop.fileDialogs().back().FileName, folder.path("diary.txt.age"));
    EXPECT_THAT(desktop.messages().back().text, testing::StartsWith("Delete diary.txt? "));
    EXPECT_FALSE(folder.exists("diary.txt"));
    EXPECT_TRUE(main.documentEncrypted());
    EXPECT_EQ(decrypted("diary.txt.age", kNewPassphrase), kSecret);
    EXPECT_THAT(filesHolding(kSecret), IsEmpty());
}

TEST_F(EncryptedNotes, ChangePassphraseWritesTheFileUnderTheNewOneAlone) {
    const std::string path = writeLetter(folder, true);
    start();
    desktop.willChooseFile(path);
    desktop.willTypePassphrase(kPassphrase);
    window().press("Ctrl+O");
    desktop.willTypePassphrase(kNewPassphrase);
    window().choose("mnuFileChangePassphrase");

    EXPECT_EQ(decrypted("letter.txt.age", kNewPassphrase), kLetterOnDisk);
    EXPECT_EQ(
        age::decryptBytes(bytesOf(folder.read("letter.txt.age")), path, kPassphrase).result.outcome,
        age::Outcome::WrongPassphrase);
}

}  // namespace
}  // namespace kestrelle::editor_test
