// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "modal_answer.h"
#include "platform/qt/passphrase_window.h"

namespace kestrelle::platform::qt {
namespace {

using qt_testing::answerNextModal;

QLineEdit* box(QWidget& window, const char* name) {
    return window.findChild<QLineEdit*>(QLatin1String(name));
}

struct Seen {
    QString title;
    bool hidden = false;
    bool secondBox = false;
};

// Types into the window as a user would and presses the button.
std::optional<TypedPassphrase> answer(const PassphraseQuestion& question, const char* typed,
                                      const char* again, QDialogButtonBox::StandardButton button,
                                      Seen& seen) {
    answerNextModal([&](QWidget& window) {
        seen.title = window.windowTitle();
        QLineEdit* first = box(window, "txtPassphrase");
        QLineEdit* second = box(window, "txtConfirmPassphrase");
        seen.hidden = first->echoMode() == QLineEdit::Password &&
                      (second == nullptr || second->echoMode() == QLineEdit::Password);
        seen.secondBox = second != nullptr;
        // Inserted rather than keyed in: QTest types ASCII only.
        first->insert(QString::fromUtf8(typed));
        if (second != nullptr) second->insert(QString::fromUtf8(again));
        window.findChild<QDialogButtonBox*>()->button(button)->click();
    });
    return runPassphraseWindow(nullptr, question);
}

TEST(PassphraseWindow, GivesWhatWasTypedInOneBoxOrTwoHiddenAndOfAnyLength) {
    const std::string longPassphrase(200, 'k');
    Seen seen;
    const auto once = answer({"Open an Encrypted File", "Passphrase:", ""}, "Grüße aus Köln", "",
                             QDialogButtonBox::Ok, seen);
    ASSERT_TRUE(once.has_value());
    EXPECT_EQ(once->passphrase, "Grüße aus Köln");
    EXPECT_EQ(once->confirmation, "");
    EXPECT_EQ(seen.title, "Open an Encrypted File");
    EXPECT_TRUE(seen.hidden);
    EXPECT_FALSE(seen.secondBox);

    const auto twice =
        answer({"Save an Encrypted File", "Passphrase:", "Type it again:"}, longPassphrase.c_str(),
               "typed otherwise", QDialogButtonBox::Ok, seen);
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->passphrase, longPassphrase);
    EXPECT_EQ(twice->confirmation, "typed otherwise");
    EXPECT_TRUE(seen.hidden);
    EXPECT_TRUE(seen.secondBox);
}

TEST(PassphraseWindow, CancelGivesNothing) {
    Seen seen;
    EXPECT_FALSE(answer({"Open an Encrypted File", "Passphrase:", ""}, "typed", "",
                        QDialogButtonBox::Cancel, seen)
                     .has_value());
}

}  // namespace
}  // namespace kestrelle::platform::qt
