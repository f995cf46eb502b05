// SPDX-License-Identifier: MIT
// Files encrypted for the tests' plugin and opened with its identities, through the age room:
// each request of the user asked in its turn, several keys of one plugin in one run, the other
// identities tried first, and a plugin that is not installed named with where it was looked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "age/bech32.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "files/bytes.h"
#include "plugin_test_support.h"
#include "plugins/plugin_runner.h"
#include "support/temp_folder.h"

namespace kestrelle::plugins::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::string_view kText = "the combination is 12-34-56\n";
constexpr std::string_view kPin = "2468";
// Left open after the bracket, because the number of tries changes: tests append "3 tries left)"
// or "2 tries left)", or match the beginning alone. The word before the colon tells which kind of
// request the scripted user noted.
constexpr std::string_view kPinRequest = "secret: Enter the PIN of the Kestrelle test key (";
constexpr std::string_view kConfirmation =
    "confirm: Open the file with the Kestrelle test key? [Open|Skip]";
constexpr std::string_view kTouch = "Touch your Kestrelle test key";

age::Identities identitiesOf(const std::string& fileText) {
    return age::parseIdentities(files::bytesOf(fileText), "keys.txt", {});
}

// GoogleTest builds a new fixture for each test, so the folder, the scripted answers and the notes
// start fresh. Within one test the notes add up over several calls of opened.
class PluginConversation : public ::testing::Test {
protected:
    // The text encrypted for the recipients; the file's bytes.
    std::string encryptedFor(const std::vector<std::string>& recipients) {
        std::vector<age::Recipient> parsed;
        for (const std::string& text : recipients) parsed.push_back(age::parseRecipient(text));
        // Passing the runner lets plugin recipients be wrapped beside built-in ones. The outcome
        // is checked with EXPECT because ASSERT returns without a value, which a function
        // returning a string cannot do.
        const age::EncryptedText written =
            age::encryptKeepingKey(files::bytesOf(kText), folder_.path("note.age"), parsed,
                                   files::systemFiles(), {.plugins = &runner_});
        EXPECT_EQ(written.result.outcome, age::Outcome::Completed) << written.result.reason;
        return folder_.read("note.age");
    }
    age::DecryptedText opened(const std::string& file, const age::Identities& identities) {
        return age::decryptBytes(files::bytesOf(file), "note.age", identities, &runner_);
    }

    test_support::TempFolder folder_;
    ScriptedUser user_;
    // Declared after user_ because members are initialised in order of declaration and the runner
    // is built from it. The limits are the defaults, not shortened ones.
    PluginRunner runner_{user_, {}, testPluginFolder()};
};

TEST_F(PluginConversation, ItsKeyOpensWhatItWrappedAfterPinConfirmationAndTouch) {
    const PluginKey key = generatePluginKey();
    const std::string file = encryptedFor({key.recipient});
    // The newline before the arrow ties the match to the start of a header line, where age puts a
    // stanza and its type.
    EXPECT_THAT(file, HasSubstr("\n-> kestrelletest "));
    EXPECT_TRUE(user_.noted.empty()) << "wrapping asks nothing";

    user_.pins = {std::string(kPin)};
    const age::DecryptedText text = opened(file, identitiesOf(key.identity + "\n"));
    ASSERT_EQ(text.result.outcome, age::Outcome::Completed) << text.result.reason;
    EXPECT_EQ(text.text, kText);
    // ElementsAre fixes the order and allows nothing more: the PIN, then the confirmation, then
    // the touch message.
    EXPECT_THAT(user_.noted,
                ElementsAre(std::string(kPinRequest) + "3 tries left)", std::string(kConfirmation),
                            "msg: " + std::string(kTouch)));
    // The touch message stood while the plugin waited for the touch, and went with it.
    EXPECT_THAT(user_.shownWhileWaiting, ElementsAre(std::string(kTouch)));
}

TEST_F(PluginConversation, AWrongPinIsAskedAgainWithTheTriesLeft) {
    const PluginKey key = generatePluginKey();
    const std::string file = encryptedFor({key.recipient});
    // The answers are given in this order: 1111 is refused and uses up one of the three tries, so
    // the second request says 2 and the right PIN then opens the file.
    user_.pins = {"1111", std::string(kPin)};
    const age::DecryptedText text = opened(file, identitiesOf(key.identity));
    ASSERT_EQ(text.result.outcome, age::Outcome::Completed) << text.result.reason;
    EXPECT_THAT(user_.noted, Contains(std::string(kPinRequest) + "2 tries left)"));
}

// Two kinds of ending are told apart. A declined or unanswered confirmation counts as an identity
// that does not match, while a PIN that is missing or wrong three times is a failure with the
// plugin's own reason.
TEST_F(PluginConversation, AnswersThatOpenNothingSayWhy) {
    struct Row {
        const char* story;
        std::vector<std::string> pins;
        std::optional<bool> confirmation;
        age::Outcome outcome;
        const char* reason;
    };
    const Row rows[] = {
        {"Skip chosen",
         {std::string(kPin)},
         false,
         age::Outcome::WrongPassphrase,
         "no identity matches"},
        {"the confirmation never answered",
         {std::string(kPin)},
         std::nullopt,
         age::Outcome::WrongPassphrase,
         "no identity matches"},
        {"no PIN given",
         {},
         true,
         age::Outcome::Failed,
         "age-plugin-kestrelletest: it cannot open the file: the PIN of the Kestrelle test key "
         "was not given"},
        {"three wrong PINs", {"1", "2", "3"}, true, age::Outcome::Failed, "was not given"},
    };
    const PluginKey key = generatePluginKey();
    const std::string file = encryptedFor({key.recipient});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.story);
        // Both answers are set anew for each row, since the fixture's user serves them all; the
        // key and the file can be shared because opening does not change them.
        user_.pins = row.pins;
        user_.confirmation = row.confirmation;
        const age::DecryptedText text = opened(file, identitiesOf(key.identity));
        EXPECT_EQ(text.result.outcome, row.outcome);
        EXPECT_THAT(text.result.reason, HasSubstr(row.reason));
        EXPECT_TRUE(text.text.empty());
    }
}

TEST_F(PluginConversation, APublicValueIsAskedWhereThePluginWantsOne) {
    ::setenv("KESTRELLETEST_ASK_SLOT", "1", 1);
    const PluginKey key = generatePluginKey();
    const std::string file = encryptedFor({key.recipient});
    user_.pins = {std::string(kPin)};
    user_.publicValue = "1";
    const age::DecryptedText text = opened(file, identitiesOf(key.identity));
    ::unsetenv("KESTRELLETEST_ASK_SLOT");
    // Asserted only after the variable is unset: a failed ASSERT leaves the test at once and would
    // leave the variable set for later tests in this process.
    ASSERT_EQ(text.result.outcome, age::Outcome::Completed) << text.result.reason;
    EXPECT_EQ(user_.noted.front(), "public: Which slot holds the Kestrelle test key?");
}

TEST_F(PluginConversation, SeveralKeysOfOnePluginGoToOneRunBesideTheOtherKeys) {
    const PluginKey first = generatePluginKey();
    const PluginKey second = generatePluginKey();
    const age::Identity own = age::Identity::generate();
    // The key used first below is the last recipient, so the plugin has to find its stanza behind
    // another key's and behind an X25519 one.
    const std::string file =
        encryptedFor({first.recipient, own.recipient().text, second.recipient});
    EXPECT_THAT(file, HasSubstr("\n-> X25519 "));

    user_.pins = {std::string(kPin)};
    const age::DecryptedText bySecond = opened(file, identitiesOf(second.identity));
    ASSERT_EQ(bySecond.result.outcome, age::Outcome::Completed) << bySecond.result.reason;
    // One PIN is scripted and one request expected: a separate run for each of the two plugin
    // stanzas would ask again.
    EXPECT_EQ(std::count_if(user_.noted.begin(), user_.noted.end(),
                            [](const std::string& note) { return note.starts_with(kPinRequest); }),
              1);

    // An identity that asks nothing goes first, and the plugin is not run.
    user_.noted.clear();
    // The plugin's identity is put first on purpose. That nothing is noted then shows that the
    // order of trying does not follow the order of the list.
    age::Identities both = identitiesOf(first.identity);
    both.push_back(age::Identity::x25519(own.secret().span()));
    const age::DecryptedText byOwn = opened(file, both);
    ASSERT_EQ(byOwn.result.outcome, age::Outcome::Completed) << byOwn.result.reason;
    EXPECT_TRUE(user_.noted.empty());
}

TEST_F(PluginConversation, APluginNotInstalledIsNamedWithWhereItWasLookedFor) {
    const std::vector<unsigned char> data(32, 1);
    const std::string missing =
        "age-plugin-nothere is not installed (looked for in " + testPluginFolder() + ")";
    const std::vector<age::Recipient> recipients{
        age::parseRecipient(age::bech32::encode("age1nothere", data))};
    const age::EncryptedText written =
        age::encryptKeepingKey(files::bytesOf(kText), folder_.path("note.age"), recipients,
                               files::systemFiles(), {.plugins = &runner_});
    EXPECT_EQ(written.result.outcome, age::Outcome::Failed);
    EXPECT_EQ(written.result.reason, missing);
    // Has to come before encryptedFor is called below, which writes a file of this very name.
    EXPECT_FALSE(folder_.exists("note.age"));

    const PluginKey key = generatePluginKey();
    std::string identity = age::bech32::encode("age-plugin-nothere-", data);
    // age writes identities in capitals. Bech32 computes its checksum over the lowercase form and
    // refuses mixed case, so the finished string can be raised as a whole and stays valid. The
    // cast to unsigned char keeps toupper within its defined range.
    for (char& c : identity) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The file is made with the installed plugin, so it is sound and its header readable; the
    // missing plugin of the identity is the only thing that can fail.
    const age::DecryptedText text = opened(encryptedFor({key.recipient}), identitiesOf(identity));
    EXPECT_EQ(text.result.outcome, age::Outcome::Failed);
    EXPECT_EQ(text.result.reason, missing);
}

}  // namespace
}  // namespace kestrelle::plugins::testing
