// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "modal_answer.h"
#include "platform/qt/passphrase_window.h"

namespace kestrelle::platform::qt {
namespace {

using qt_testing::answerNextModal;

// Looks the box up by object name and gives null when the window has none, which is how answer()
// tells a window with one box from one with two.
QLineEdit* box(QWidget& window, const char* name) {
    return window.findChild<QLineEdit*>(QLatin1String(name));
}

// With `confirmPrompt` left empty the window is expected to have one box, otherwise two. `rate`
// and `suggest` stay unset; a test that needs them sets them on the result.
PassphraseQuestion asked(const char* caption, const char* confirmPrompt = "") {
    PassphraseQuestion question;
    question.caption = caption;
    question.prompt = "Passphrase:";
    question.confirmPrompt = confirmPrompt;
    return question;
}

// What the window looked like, noted while it was open, as the tests check it only after
// runPassphraseWindow has returned.
struct Seen {
    QString title;
    bool hidden = false;
    bool secondBox = false;
};

// Types into the window as a user would and presses the button.
std::optional<TypedPassphrase> answer(const PassphraseQuestion& question, const char* typed,
                                      const char* again, QDialogButtonBox::StandardButton button,
                                      Seen& seen) {
    // Must be set up before runPassphraseWindow, which returns only once the window has been
    // answered. The lambda may capture by reference because it runs during that call, while
    // answer()'s arguments are still alive.
    answerNextModal([&](QWidget& window) {
        seen.title = window.windowTitle();
        QLineEdit* first = box(window, "txtPassphrase");
        QLineEdit* second = box(window, "txtConfirmPassphrase");
        // True only if no box shows its text; without a second box the first alone decides.
        seen.hidden = first->echoMode() == QLineEdit::Password &&
                      (second == nullptr || second->echoMode() == QLineEdit::Password);
        seen.secondBox = second != nullptr;
        // Inserted rather than keyed in: QTest types ASCII only.
        first->insert(QString::fromUtf8(typed));
        if (second != nullptr) second->insert(QString::fromUtf8(again));
        // The click comes last, since it ends the window, and everything in `seen` has to be read
        // before that.
        window.findChild<QDialogButtonBox*>()->button(button)->click();
    });
    return runPassphraseWindow(nullptr, question);
}

TEST(PassphraseWindow, GivesWhatWasTypedInOneBoxOrTwoHiddenAndOfAnyLength) {
    // Long enough to show a length limit on either the box or the result: a cut text would differ
    // from the 200 characters expected below.
    const std::string longPassphrase(200, 'k');
    Seen seen;
    const auto once =
        answer(asked("Open an Encrypted File"), "Grüße aus Köln", "", QDialogButtonBox::Ok, seen);
    ASSERT_TRUE(once.has_value());
    EXPECT_EQ(once->passphrase, "Grüße aus Köln");
    EXPECT_EQ(once->confirmation, "");
    EXPECT_EQ(seen.title, "Open an Encrypted File");
    EXPECT_TRUE(seen.hidden);
    EXPECT_FALSE(seen.secondBox);

    // The two texts differ on purpose. The window hands both back as typed and still accepts OK,
    // so comparing them is left to whoever asked. `seen` can be used again because answer() sets
    // each of its fields anew.
    const auto twice =
        answer(asked("Save an Encrypted File", "Type it again:"), longPassphrase.c_str(),
               "typed otherwise", QDialogButtonBox::Ok, seen);
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->passphrase, longPassphrase);
    EXPECT_EQ(twice->confirmation, "typed otherwise");
    EXPECT_TRUE(seen.hidden);
    EXPECT_TRUE(seen.secondBox);
}

// Text is typed before Cancel, so the empty optional shows that it was dropped; a passphrase left
// blank and accepted would be a different result.
TEST(PassphraseWindow, CancelGivesNothing) {
    Seen seen;
    EXPECT_FALSE(
        answer(asked("Open an Encrypted File"), "typed", "", QDialogButtonBox::Cancel, seen)
            .has_value());
}

// The rating the question gives is shown under the first box as it is typed, and Suggest fills
// both boxes with the suggestion.
TEST(PassphraseWindow, RatesWhatIsTypedAndSuggestFillsBothBoxes) {
    PassphraseQuestion question = asked("Save an Encrypted File", "Type it again:");
    question.rate = [](std::string_view typed) {
        return PassphraseRating{.level = static_cast<int>(typed.size()),
                                .levels = 4,
                                .text = "rated " + std::string(typed)};
    };
    question.suggest = [] { return std::string("made up words"); };
    int barValue = -1;
    int barMaximum = -1;
    QString line;
    answerNextModal([&](QWidget& window) {
        box(window, "txtPassphrase")->insert(QStringLiteral("abc"));
        // The bar and the line are read before Suggest is clicked, because the suggestion replaces
        // the text that was rated.
        const auto* bar = window.findChild<QProgressBar*>(QStringLiteral("barStrength"));
        barValue = bar->value();
        barMaximum = bar->maximum();
        line = window.findChild<QLabel*>(QStringLiteral("lblStrength"))->text();
        window.findChild<QPushButton*>(QStringLiteral("cmdSuggest"))->click();
        window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const auto typed = runPassphraseWindow(nullptr, question);
    EXPECT_EQ(barValue, 3);
    EXPECT_EQ(barMaximum, 4);
    EXPECT_EQ(line, "rated abc");
    ASSERT_TRUE(typed.has_value());
    // Neither box holds "abc" any more: Suggest replaces what was typed rather than adding to it,
    // and fills the second box, which was empty.
    EXPECT_EQ(typed->passphrase, "made up words");
    EXPECT_EQ(typed->confirmation, "made up words");
}

// Show shows both boxes' text while it is checked; Enter in a box presses OK.
TEST(PassphraseWindow, ShowShowsWhatIsTypedInBothBoxesAndEnterPressesOk) {
    std::vector<bool> shown;
    answerNextModal([&shown](QWidget& window) {
        QLineEdit* first = box(window, "txtPassphrase");
        QLineEdit* second = box(window, "txtConfirmPassphrase");
        auto* show = window.findChild<QCheckBox*>("chkShowPassphrase");
        // Notes true only when both boxes show their text, so a Show that reached just one of them
        // would be noted as false and fail the comparison below.
        const auto seen = [&] {
            shown.push_back(first->echoMode() == QLineEdit::Normal &&
                            second->echoMode() == QLineEdit::Normal);
        };
        // Three samples are taken: as the window opens, after Show is checked and after it is
        // unchecked again, which must give false, true, false.
        seen();
        show->click();
        seen();
        show->click();
        seen();
        first->insert(QStringLiteral("ten words"));
        second->insert(QStringLiteral("ten words"));
        // The lambda presses no button, so a passphrase coming back can only be due to this key.
        // It goes to the second box, the last one a user fills in.
        QTest::keyClick(second, Qt::Key_Return);
    });
    const auto typed = runPassphraseWindow(nullptr, asked("Save Encrypted", "Again:"));
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(typed.has_value()) << "Enter pressed OK";
    EXPECT_EQ(typed->passphrase, "ten words");
}

}  // namespace
}  // namespace kestrelle::platform::qt
