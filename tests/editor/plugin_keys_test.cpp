// SPDX-License-Identifier: MIT
// Hardware keys through the tests' own age plugin, told as the user's stories over the scripted
// platform: a file for its key opens after its PIN is typed in our passphrase window, its
// question answered with its own two answers and its touch message shown while it waits and
// gone once it moves on; Cancel in the waiting window gives the file up; the Keys window lists
// a plugin's identity by its plugin, saying whether that is installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>

#include "age/bech32.h"
#include "age/key_files.h"
#include "dialogs/plugin_windows.h"
#include "encrypted_letter.h"
#include "files/bytes.h"
#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using testing::HasSubstr;

const std::string kPluginFolder = KESTRELLE_TEST_PLUGIN_FOLDER;
constexpr const char* kProgram = "age-plugin-kestrelletest";

// The tests' plugin first on PATH, for as long as it lives.
class PluginOnPath {
public:
    PluginOnPath() : before_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
        ::setenv("PATH", (kPluginFolder + ":" + before_).c_str(), 1);
    }
    ~PluginOnPath() { ::setenv("PATH", before_.c_str(), 1); }
    PluginOnPath(const PluginOnPath&) = delete;
    PluginOnPath& operator=(const PluginOnPath&) = delete;

private:
    std::string before_;
};

class PluginKeys : public MainWindowTest {
protected:
    // A fresh key of the plugin: its identity file in the settings; gives its recipient.
    std::string pluginKeyInTheSettings() {
        const std::string command = kPluginFolder + "/" + kProgram + " --generate";
        const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        std::string made;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) made += buffer;
        folder.write("hardware.key", made);
        desktop.settings().setList("keys/identityFiles", {folder.path("hardware.key")});
        const auto start = made.find("age1");
        return made.substr(start, made.find('\n') - start);
    }
    // The letter encrypted for the recipient, as Save for recipients writes it.
    void writeLetterFor(const std::string& recipient) {
        dialogs::WindowPluginKeys plugins(desktop);
        const age::EncryptedText made = age::encryptKeepingKey(
            files::bytesOf(kLetterOnDisk), folder.path("letter.txt.age"),
            {age::parseRecipient(recipient)}, files::systemFiles(), {.plugins = &plugins});
        ASSERT_EQ(made.result.outcome, age::Outcome::Completed) << made.result.reason;
    }

    PluginOnPath onPath_;
};

TEST_F(PluginKeys, AFileForTheKeyOpensAfterItsPinInOurWindowAndItsTouchShownAndGone) {
    writeLetterFor(pluginKeyInTheSettings());
    start();
    desktop.willChooseFile(folder.path("letter.txt.age"));
    desktop.willTypePassphrase("2468");
    desktop.willChoose("Open");
    window().press("Ctrl+O");

    EXPECT_EQ(main.document().Text(), kLetterShown);
    EXPECT_TRUE(main.documentEncrypted());
    const platform::PassphraseQuestion& pin = desktop.passphraseQuestions().back();
    EXPECT_EQ(pin.caption, kProgram);
    EXPECT_EQ(pin.prompt, "Enter the PIN of the Kestrelle test key (3 tries left)");
    EXPECT_FALSE(pin.shown);
    EXPECT_TRUE(fake::inOrder(
        desktop.journal(),
        {"passphrase age-plugin-kestrelletest", "choice Open the file with the Kestrelle test key?",
         "program wait age-plugin-kestrelletest: Touch your Kestrelle test key",
         "program wait over"}));
    ASSERT_EQ(desktop.messages().size(), 1u) << "the plugin's question alone";
    EXPECT_EQ(desktop.messages().back().title, kProgram);
}

TEST_F(PluginKeys, CancelWhileThePluginIsWaitedForGivesTheFileUpSayingSo) {
    writeLetterFor(pluginKeyInTheSettings());
    start();
    desktop.willChooseFile(folder.path("letter.txt.age"));
    desktop.willCancelProgramWait();
    window().press("Ctrl+O");

    EXPECT_FALSE(main.documentEncrypted());
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_THAT(desktop.messages().back().text,
                HasSubstr("age-plugin-kestrelletest: the wait for it was given up"));
    EXPECT_TRUE(desktop.passphraseQuestions().empty());
}

TEST_F(PluginKeys, TheKeysWindowListsAPluginsIdentityByItsPluginAndWhetherItIsInstalled) {
    pluginKeyInTheSettings();
    const std::vector<unsigned char> data(32, 3);
    std::string missing = age::bech32::encode("age-plugin-nothere-", data);
    for (char& c : missing) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    folder.write("hardware.key", folder.read("hardware.key") + missing + "\n");
    start();
    ASSERT_TRUE(window().choose("mnuFileKeys"));
    fake::FakeWindow& keys = desktop.window("frmKeys");
    keys.listBox("lstIdentities").select(0);
    EXPECT_EQ(keys.textBox("txtPublicKey").text(),
              "age-plugin-kestrelletest identity (installed) age-plugin-nothere identity (not "
              "installed)");
}

}  // namespace
}  // namespace kestrelle::editor_test
