// SPDX-License-Identifier: MIT
// The lock on real widgets: the desktop's signals over a private D-Bus of the test's own, and
// what is left of the document in the program's objects once it is locked.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include "platform/qt/plain_text_view.h"

#include <optional>

#include "age/age_files.h"
#include "files/bytes.h"
#include "modal_answer.h"
#include "private_desktop_bus.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

// Nowhere in the program's objects once the document is locked.
const QString kMarker = QStringLiteral("Quetzal-7d1f");
const std::string kLetter = "Dear Ann,\r\nthe key is Quetzal-7d1f, under the mat.\r\n";
const char* const kPassphrase = "correct horse battery staple";

struct SignalRow {
    const char* name;
    void (*send)(BusDesktop& bus);
};
void PrintTo(const SignalRow& row, std::ostream* out) {
    *out << row.name;
}

class DocumentLockStory : public ProgramFixture {
protected:
    void openLetter() {
        const std::string path = folder_.filePath("letter.txt.age").toStdString();
        const age::Result made = age::encryptFromMemory(files::bytesOf(kLetter), path, kPassphrase,
                                                        files::systemFiles(), {.workFactor = 1});
        ASSERT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
        answerPassphrase();
        main_->openFile(path);
        ASSERT_TRUE(main_->documentEncrypted());
    }
    static void answerPassphrase() {
        answerNextModal([](QWidget& window) {
            QTest::keyClicks(window.findChild<QLineEdit*>("txtPassphrase"), kPassphrase);
            window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    }
    // The document window's plain view, hidden with it while the document is locked.
    platform::qt::PlainTextView& plainView() {
        return *mainWindow().findChild<platform::qt::PlainTextView*>("RichTextBox1");
    }
};

class LockSignalStory : public DocumentLockStory, public testing::WithParamInterface<SignalRow> {};

// The signal is sent again until the document locks: the program subscribes once it knows its
// session, a moment after the document opens.
TEST_P(LockSignalStory, ASignalOnThePrivateBusLocksTheOpenDocument) {
    const PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon did not start";
    BusDesktop desktop(bus.address());
    ASSERT_TRUE(desktop.ready());
    platform_.listenForLockSignalsOn({bus.address(), bus.address()});
    openLetter();

    const bool locked = runEventsUntil([&] {
        GetParam().send(desktop);
        QTest::qWait(50);
        return main_->documentLocked();
    });
    EXPECT_TRUE(locked);
    EXPECT_EQ(plainView().toPlainText(), "");
    ASSERT_NE(childWindow("frmLocked"), nullptr);
    EXPECT_EQ(childWindow("frmLocked")->findChild<QLabel*>("lblLocked")->text(),
              "letter.txt.age is locked.");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, LockSignalStory,
    testing::Values(SignalRow{"ScreenSaver", [](BusDesktop& bus) { bus.screenSaverActive(true); }},
                    SignalRow{"SessionLock", [](BusDesktop& bus) { bus.sessionLock(); }},
                    SignalRow{"Sleep", [](BusDesktop& bus) { bus.prepareForSleep(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// logind lets the machine sleep once the program lets go of its delay lock: only after the lock.
TEST_F(DocumentLockStory, BeforeSleepTheDelayLockIsHeldUntilTheDocumentIsLocked) {
    const PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon did not start";
    BusDesktop desktop(bus.address());
    ASSERT_TRUE(desktop.ready());
    platform_.listenForLockSignalsOn({bus.address(), bus.address()});
    openLetter();
    ASSERT_TRUE(runEventsUntil([&] { return !desktop.logind().inhibited.isEmpty(); }));
    EXPECT_EQ(desktop.logind().inhibited,
              (QVariantList{"sleep", "Kestrelle", "Locking the open encrypted document", "delay"}));
    QTest::qWait(50);
    EXPECT_FALSE(desktop.logind().delayLockReleased());

    desktop.prepareForSleep(true);
    EXPECT_TRUE(runEventsUntil([&] { return desktop.logind().delayLockReleased(); }));
    EXPECT_TRUE(main_->documentLocked());
}

// Without any bus the document opens and stays open as before.
TEST_F(DocumentLockStory, NoBusAtAllFailsNothing) {
    platform_.listenForLockSignalsOn({folder_.filePath("no-bus"), folder_.filePath("no-bus")});
    openLetter();
    QTest::qWait(100);
    EXPECT_FALSE(main_->documentLocked());
    EXPECT_TRUE(plainView().toPlainText().contains(kMarker));
}

// The control, its undo history, every other text the windows show, the clipboard, the editor's
// own text and the recovery copy on disk: none holds the document once it is locked.
TEST_F(DocumentLockStory, OnceLockedNoTextOfTheDocumentIsReachableFromTheProgramsObjects) {
    openLetter();
    platform::qt::PlainTextView& view = plainView();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&view, "P.S. " + kMarker);
    main_->mnuEditFind_Click();  // and the marker searched for
    auto* findBox = mainWindow().findChild<QLineEdit*>("txtFind");
    ASSERT_NE(findBox, nullptr);
    QTest::keyClicks(findBox, kMarker);
    view.selectAll();
    main_->mnuEditCopy_Click();
    ASSERT_TRUE(QGuiApplication::clipboard()->text().contains(kMarker));
    ASSERT_EQ(QGuiApplication::clipboard()->mimeData()->data("x-kde-passwordManagerHint"),
              "secret");
    ASSERT_TRUE(view.canUndo());

    main_->lockDocument();
    ASSERT_TRUE(main_->documentLocked());
    main_->settleRecovery();

    for (QWidget* widget : QApplication::allWidgets()) {
        QList<QTextDocument*> documents = widget->findChildren<QTextDocument*>();
        if (auto* plain = qobject_cast<platform::qt::PlainTextView*>(widget)) {
            EXPECT_FALSE(plain->toPlainText().contains(kMarker));
            EXPECT_FALSE(plain->canUndo());
            EXPECT_FALSE(plain->canRedo());
        }
        if (auto* rich = qobject_cast<QTextEdit*>(widget)) documents << rich->document();
        for (QTextDocument* document : documents) {
            EXPECT_FALSE(document->toPlainText().contains(kMarker))
                << widget->objectName().toStdString();
            EXPECT_FALSE(document->isUndoAvailable()) << widget->objectName().toStdString();
            EXPECT_FALSE(document->isRedoAvailable()) << widget->objectName().toStdString();
        }
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_FALSE(line->text().contains(kMarker)) << line->objectName().toStdString();
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_FALSE(label->text().contains(kMarker));
        }
    }
    EXPECT_FALSE(findBox->isUndoAvailable());
    EXPECT_FALSE(QGuiApplication::clipboard()->text().contains(kMarker));
    EXPECT_EQ(main_->document().Text().find(kMarker.toStdString()), std::string::npos);
    const QString state = QString::fromStdString(platform_.stateFolder());
    QDirIterator copies(state, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (copies.hasNext()) {
        QFile copy(copies.next());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_FALSE(copy.readAll().contains(kMarker.toUtf8()));
        ++files;
    }
    EXPECT_GT(files, 0) << "the changed document's recovery copy";

    // The passphrase brings it all back, the typed postscript and the caret at its end too.
    answerPassphrase();
    QTest::mouseClick(childWindow("frmLocked")->findChild<QPushButton*>("cmdUnlock"),
                      Qt::LeftButton);
    ASSERT_FALSE(main_->documentLocked());
    EXPECT_TRUE(plainView().toPlainText().endsWith("P.S. " + kMarker));
    EXPECT_EQ(plainView().position(), plainView().buffer().length());
    EXPECT_EQ(main_->DocDirty(), "Y");
}

}  // namespace
}  // namespace kestrelle::qt_testing
