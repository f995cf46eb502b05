// SPDX-License-Identifier: MIT
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include "platform/qt/plain_text_view.h"

#include "age/key_files.h"
#include "age/keys.h"
#include "files/bytes.h"
#include "modal_answer.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

using KeysStory = ProgramFixture;

// The button is found by its object name among all the window's descendants, so the name must
// exist there: findChild gives null for an unknown one. The click goes through the widget's mouse
// events, so a disabled button does not answer it.
void click(QMdiSubWindow& window, const char* button) {
    QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
}

// A new identity made in the Keys window, its public key shown; the document saved for the
// user's own key opens with that identity file.
TEST_F(KeysStory, NewIdentityShowsItsPublicKeyAndTheDocumentSavedForItOpensWithIt) {
    QTest::keyClicks(&documentControl().plain(), "Dear Ann");
    main_->mnuFileKeys_Click();
    QMdiSubWindow* keys = childWindow("frmKeys");
    ASSERT_NE(keys, nullptr);
    const QString keyFile = folder_.filePath(QStringLiteral("key.txt"));
    // The dialog's answer is arranged before the click that opens it, here and for the save below.
    chooseInFileDialog(keyFile);
    click(*keys, "cmdNew");

    const auto* files = keys->findChild<QListWidget*>("lstIdentities");
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), keyFile);
    EXPECT_TRUE(files->item(0)->isSelected());
    // Kept as a string of its own, since it is compared with the recipients' list after this
    // window is closed.
    const QString publicKey = keys->findChild<QLineEdit*>("txtPublicKey")->text();
    // Post-quantum, the kind the save dialog offers first.
    EXPECT_TRUE(publicKey.startsWith(QStringLiteral("age1pq1"))) << publicKey.toStdString();
    // Qt reports the owner's and the current user's rights apart, so mode 0600 gives these four
    // flags. The comparison is exact: a single right for the group or for others fails it.
    EXPECT_EQ(QFile::permissions(keyFile),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    click(*keys, "cmdClose");
    deletePendingWidgets();

    main_->mnuFileEncryptForRecipients_Click();
    QMdiSubWindow* recipients = childWindow("frmRecipients");
    ASSERT_NE(recipients, nullptr);
    click(*recipients, "cmdAddOwn");
    const auto* listed = recipients->findChild<QListWidget*>("lstRecipients");
    ASSERT_EQ(listed->count(), 1);
    EXPECT_EQ(listed->item(0)->text(), publicKey);
    chooseInFileDialog(folder_.filePath(QStringLiteral("letter.txt.age")));
    click(*recipients, "cmdSave");
    deletePendingWidgets();

    const std::string saved = readFile("letter.txt.age");
    // The first recipient stanza must directly follow the version line and be of the post-quantum
    // type, matching the kind of key made above.
    EXPECT_TRUE(saved.starts_with("age-encryption.org/v1\n-> mlkem768x25519 "))
        << saved.substr(0, 40);
    const age::Identities identities =
        age::readIdentityFile(keyFile.toStdString(), age::PassphraseAsker{});
    const age::DecryptedText back =
        age::decryptBytes(files::bytesOf(saved), "letter.txt.age", identities);
    // The text is compared only after a completed decryption; otherwise the reason is printed and
    // the test ends here.
    ASSERT_EQ(back.result.outcome, age::Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, "Dear Ann");
}

}  // namespace
}  // namespace kestrelle::qt_testing
