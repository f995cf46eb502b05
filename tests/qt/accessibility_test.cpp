// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTest>
#include <functional>
#include <string>

#include "modal_answer.h"
#include "program_fixture.h"
#include "start/frmStart.h"

namespace kestrelle::qt_testing {
namespace {

using Accessibility = ProgramFixture;

// Walks the accessibility tree of the windows and requires a name for each visible control that
// can take the focus. focusableControls sorts these controls into named and unnamed ones. The
// tests then expect no unnamed control and look for one known name, because an empty unnamed list
// would also come from a walk that reached nothing. The first test goes through the windows inside
// the main window, the second takes the welcome window alone.
struct FocusableControls {
    QStringList named;    // by their names
    QStringList unnamed;  // by their object names and classes
};

// Every shown control under `root` that takes the keyboard focus, as a screen reader finds it.
FocusableControls focusableControls(QWidget& root) {
    FocusableControls found;
    // A std::function and not auto, because the lambda calls itself by this name.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (node == nullptr || !node->isValid()) return;
        const QAccessible::State state = node->state();
        // Trimmed, so that a name of nothing but spaces counts as no name.
        const QString name = node->text(QAccessible::Name).trimmed();
        if (state.focusable && !state.invisible && !name.isEmpty()) found.named << name;
        if (state.focusable && !state.invisible && name.isEmpty()) {
            // An accessible node need not have a QObject behind it, as with the cells of an item
            // view. Such a node is still listed, so that it fails the test.
            const QObject* object = node->object();
            found.unnamed << (object == nullptr ? QStringLiteral("(no object)")
                                                : object->objectName() + QLatin1Char(' ') +
                                                      object->metaObject()->className());
        }
        // The children are visited whatever the state of the node itself, since a container that
        // takes no focus can hold controls that do.
        for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&root));
    return found;
}

// Joined into one text, so that a failed comparison with "" prints all the offending controls at
// once.
std::string lines(const QStringList& list) {
    return list.join(QLatin1Char('\n')).toStdString();
}

// Opens each of the windows over the main window in turn, by its command, and walks the whole
// main window with it.
TEST_F(Accessibility, EveryFocusableControlOfEveryWindowHasAName) {
    const QString letter = writeFile("letter.txt", "Dear Ann,\r\n");
    const QString encrypted = writeFile("letter.txt.age", "age-encryption.org/v1\n");
    // RTFPrint comes twice, first as it stands and then with the replace command given. Where a
    // command needs a file, the row arranges the choice before it calls the command.
    const struct {
        const char* window;
        std::function<void()> open;
        QString namedControl;  // one of the window's own, to show that the walk reaches it
    } windows[] = {
        {"RTFPrint", [] {}, QStringLiteral("Document")},
        {"RTFPrint", [this] { main_->mnuEditReplace_Click(); }, QStringLiteral("Replace with")},
        {"frmProtect",
         [this, letter] {
             chooseInFileDialog(letter);
             main_->mnuProtectProtect_Click();
         },
         QStringLiteral("Enter a Password")},
        {"frmUNProtect",
         [this] { main_->openFromDesktop(writeFile("letter.kst", "").toStdString()); },
         QStringLiteral("Enter a Password")},
        {"frmEncrypt",
         [this, letter] {
             chooseInFileDialog(letter);
             main_->mnuProtectEncrypt_Click();
         },
         QStringLiteral("Recipients")},
        {"frmDecrypt",
         [this, encrypted] {
             chooseInFileDialog(encrypted);
             main_->mnuProtectDecrypt_Click();
         },
         QStringLiteral("Passphrase")},
        {"frmAbout", [this] { main_->mnuHelpAbout_Click(); }, QStringLiteral("OK")},
        {"frmKeys", [this] { main_->mnuFileKeys_Click(); }, QStringLiteral("Public key")},
        {"frmRecipients", [this] { main_->mnuFileEncryptForRecipients_Click(); },
         QStringLiteral("Recipient to add")},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.window);
        window.open();
        QMdiSubWindow* shown = childWindow(window.window);
        ASSERT_NE(shown, nullptr);
        const FocusableControls found = focusableControls(mainWindow());
        EXPECT_EQ(lines(found.unnamed), "");
        EXPECT_TRUE(found.named.contains(window.namedControl)) << lines(found.named);
        // Closed again, so that the next window is walked beside the document window alone.
        if (shown->objectName() != QLatin1String("RTFPrint")) shown->close();
        // Closed widgets can wait for a deferred delete and would until then still be found by the
        // next walk.
        deletePendingWidgets();
    }
}

// Needs no main window, so it makes its own platform and does without the fixture.
TEST(WelcomeAccessibility, EveryFocusableControlHasAName) {
    platform::qt::QtPlatform platform;
    start::frmStart welcome(platform);
    welcome.Show();
    // Only a fallback, and null when no window is active. The search by object name below decides
    // wherever it finds the window.
    QWidget* window = QApplication::activeWindow();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmStart")) window = top;
    }
    ASSERT_NE(window, nullptr);
    const FocusableControls found = focusableControls(*window);
    EXPECT_EQ(lines(found.unnamed), "");
    EXPECT_TRUE(found.named.contains(QStringLiteral("OK"))) << lines(found.named);
}

}  // namespace
}  // namespace kestrelle::qt_testing
