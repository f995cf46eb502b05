// SPDX-License-Identifier: MIT
// Plugins that break the protocol, each refused with its reason within a bound of time, and
// nothing written: one that floods its output, chatters without end, never answers, ends in the
// middle of a command, answers out of order, or gives a key for another file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "age/age_files.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "files/bytes.h"
#include "plugin_test_support.h"
#include "plugins/plugin_runner.h"
#include "support/temp_folder.h"

namespace kestrelle::plugins::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Short, so the table runs in a moment; the bound the user gets is minutes.
constexpr PluginLimits kQuickLimits{.waitLimit = std::chrono::milliseconds(300),
                                    .endLimit = std::chrono::milliseconds(100)};
// Far above the waits the limits allow, far below a hang.
constexpr auto kRefusedWithin = std::chrono::seconds(5);

class NoProgress final : public files::ProgressSink {
public:
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override {}
};

// Which side of the plugin protocol a row drives: Wrapping encrypts a file for the plugin's
// recipient, Unwrapping decrypts one with its identity.
enum class Machine { Wrapping, Unwrapping };

// The plugin field is the name after "age-plugin-", used both to make the key and to check the
// message. The reason need only occur somewhere in the result's reason.
struct HostileRow {
    const char* plugin;
    Machine machine;
    const char* reason;
};

// The texts repeat the limits in force: 0.3 s is the 300 ms of kQuickLimits, while 16384 bytes and
// 1024 commands are not set in this test, so changing any of them means changing these rows.
const HostileRow kHostileRows[] = {
    {"flood", Machine::Wrapping, "it wrote a line longer than 16384 bytes"},
    {"flood", Machine::Unwrapping, "it wrote a line longer than 16384 bytes"},
    {"chatter", Machine::Unwrapping, "it sent more than 1024 commands"},
    {"silent", Machine::Wrapping, "it did not answer within 0.3 s"},
    {"silent", Machine::Unwrapping, "it did not answer within 0.3 s"},
    {"quitter", Machine::Wrapping,
     "it ended before it finished its answer\nage-plugin-quitter said: quitter: lost the key"},
    {"quitter", Machine::Unwrapping, "it ended before it finished its answer"},
    {"disorder", Machine::Wrapping, "its answers are out of order"},
    {"disorder", Machine::Unwrapping, "it sent a second file key for the same file"},
    {"stranger", Machine::Wrapping, "it sent a stanza for another file key (1)"},
    {"stranger", Machine::Unwrapping, "it sent a file key for another file"},
};

class HostilePlugin : public ::testing::TestWithParam<HostileRow> {};

TEST_P(HostilePlugin, IsRefusedWithTheReasonInTimeAndNothingIsWritten) {
    const HostileRow& row = GetParam();
    const test_support::TempFolder folder;
    ScriptedUser user;
    PluginRunner runner(user, kQuickLimits, testPluginFolder());
    NoProgress progress;
    const PluginKey key = generatePluginKey(row.plugin);
    std::vector<std::string> expectedNames;
    // The clock starts before either branch, so for Unwrapping the bound also covers making the
    // file to decrypt.
    const auto started = std::chrono::steady_clock::now();
    age::Result result;
    if (row.machine == Machine::Wrapping) {
        folder.write("note", "a secret");
        expectedNames = {"note"};
        result = age::encryptFile(folder.path("note"), {age::parseRecipient(key.recipient)},
                                  progress, files::systemFiles(), {.plugins = &runner});
    } else {
        // The file is a valid one made for an ordinary key, without the runner. The plugin's
        // identity is then the only one offered, so decryption has to turn to the plugin, and the
        // failure comes from its answers and not from a damaged file.
        const age::Identity own = age::Identity::generate();
        folder.write("draft", "a secret");
        ASSERT_EQ(age::encryptFile(folder.path("draft"), {own.recipient()}, progress).outcome,
                  age::Outcome::Completed);
        // Renaming the result and removing its source leaves note.age alone in the folder, so
        // anything a failed decryption wrote would show up in the list of names.
        std::filesystem::rename(folder.path("draft.age"), folder.path("note.age"));
        std::filesystem::remove(folder.path("draft"));
        expectedNames = {"note.age"};
        result = age::decryptFile(folder.path("note.age"),
                                  age::parseIdentities(files::bytesOf(key.identity), "k.txt", {}),
                                  progress, files::systemFiles(), &runner);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, kRefusedWithin);
    EXPECT_EQ(result.outcome, age::Outcome::Failed);
    // Checked apart from the reason, so that every row proves the user is told which plugin
    // failed.
    EXPECT_THAT(result.reason, HasSubstr(std::string("age-plugin-") + row.plugin + ": "));
    EXPECT_THAT(result.reason, HasSubstr(row.reason));
    // The whole folder is compared, which catches a partial output or a leftover temporary file
    // under whatever name.
    EXPECT_EQ(folder.names(), expectedNames);
}

INSTANTIATE_TEST_SUITE_P(Table, HostilePlugin, ::testing::ValuesIn(kHostileRows),
                         [](const ::testing::TestParamInfo<HostileRow>& info) {
                             // Gives names such as floodWrapping. GoogleTest needs them unique and
                             // without punctuation, so a second row with the same plugin and
                             // machine would need another scheme.
                             return std::string(info.param.plugin) +
                                    (info.param.machine == Machine::Wrapping ? "Wrapping"
                                                                             : "Unwrapping");
                         });

}  // namespace
}  // namespace kestrelle::plugins::testing
