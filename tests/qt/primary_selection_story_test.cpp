// SPDX-License-Identifier: MIT
// The desktop's selection (X PRIMARY) on a real X display: what a selection puts there, which
// any program can read and clipboard managers keep, and what the lock leaves there.
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include "platform/qt/plain_text_view.h"

#include "age/age_files.h"
#include "files/bytes.h"
#include "modal_answer.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

// Letters and digits without a break, so that a double click takes it as one word. It must also
// occur in kLetter, where the tests look for it.
const QString kMarker = QStringLiteral("Quetzal7d1f");
const std::string kLetter = "Dear Ann,\r\nthe key is Quetzal7d1f under the mat.\r\n";
const char* const kPassphrase = "correct horse battery staple";

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

// Looks for the marker within the selection rather than for equality, since a selection may take
// in the text before it. An empty selection gives false.
bool selectionHoldsMarker() {
    return clipboard().text(QClipboard::Selection).contains(kMarker);
}

class PrimarySelectionStory : public ProgramFixture {
protected:
    // The selection belongs to the desktop and outlives a single test, so it is cleared here;
    // otherwise a marker left by an earlier test would count as this one's.
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(clipboard().supportsSelection()) << "not an X display";
        clipboard().clear(QClipboard::Selection);
    }
    // Opens kLetter from a plain file or from one encrypted with kPassphrase. It returns void, as
    // gtest's ASSERT macros require.
    void openLetter(bool encrypted) {
        if (!encrypted) {
            main_->openFile(writeFile("letter.txt", kLetter).toStdString());
            return;
        }
        const std::string path = folder_.filePath("letter.txt.age").toStdString();
        const age::Result made = age::encryptFromMemory(files::bytesOf(kLetter), path, kPassphrase,
                                                        files::systemFiles(), {.workFactor = 1});
        ASSERT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
        // Has to come before openFile, which asks for the passphrase in a modal window and would
        // otherwise wait for an answer.
        answerNextModal([](QWidget& window) {
            QTest::keyClicks(window.findChild<QLineEdit*>("txtPassphrase"), kPassphrase);
            window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        main_->openFile(path);
        // The tests of encrypted documents check mostly that something is absent, which a letter
        // that had not been opened as encrypted could satisfy for the wrong reason.
        ASSERT_TRUE(main_->documentEncrypted());
    }
    platform::qt::PlainTextView& plainView() {
        return *mainWindow().findChild<platform::qt::PlainTextView*>("RichTextBox1");
    }
};

// The ways a user selects the marker: each puts it on the desktop's selection for a plain
// document, which shows that the way reaches it here.
struct SelectionRow {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing; what they need
    // comes through the two parameters.
    void (*select)(platform::qt::PlainTextView& view, QMainWindow& main);
};
// gtest finds this by its name in the row type's namespace and uses it to describe the parameter,
// in place of a dump of the row's bytes.
void PrintTo(const SelectionRow& row, std::ostream* out) {
    *out << row.name;
}

// The place is looked up in the view's own text rather than in kLetter, so it fits whatever line
// ends the view keeps. It is -1 when the marker is not there.
long markerAt(const platform::qt::PlainTextView& view) {
    return view.toPlainText().indexOf(kMarker);
}

void doubleClickMarker(platform::qt::PlainTextView& view) {
    // Two characters into the marker, so the click lands inside the word and not at its border
    // with the space before it. The event goes to the viewport, which is where a scrolling view
    // gets its mouse input.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                       view.cursorRect(markerAt(view) + 2).center());
}

const SelectionRow kSelections[] = {
    {"DoubleClickInTheDocument",
     [](platform::qt::PlainTextView& view, QMainWindow&) { doubleClickMarker(view); }},
    {"ShiftClickInTheDocument",
     [](platform::qt::PlainTextView& view, QMainWindow&) {
         // The first click puts the fixed end of the selection at the start of the text; the click
         // with Shift then extends it to just past the marker's 11 characters. The selection
         // therefore begins with "Dear Ann," and ends with the marker.
         QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cursorRect(0).center());
         const QPoint end = view.cursorRect(markerAt(view) + kMarker.size()).center();
         QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, end);
     }},
    {"DoubleClickInTheFindBox",
     [](platform::qt::PlainTextView& view, QMainWindow& main) {
         doubleClickMarker(view);
         QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
         auto* findBox = main.findChild<QLineEdit*>("txtFind");
         // Sets the box to the marker alone, whatever Ctrl+F put there, so the double click has
         // just one word to select.
         findBox->setText(kMarker);
         QTest::mouseDClick(findBox, Qt::LeftButton, {}, findBox->rect().center());
     }},
};

// Each test below runs once for each row of kSelections: three rows and two tests make six runs.
class PrimarySelectionRoute : public PrimarySelectionStory,
                              public testing::WithParamInterface<SelectionRow> {};

TEST_P(PrimarySelectionRoute, APlainDocumentsSelectionReachesIt) {
    openLetter(false);
    GetParam().select(plainView(), mainWindow());
    EXPECT_TRUE(selectionHoldsMarker());
}

TEST_P(PrimarySelectionRoute, AnEncryptedDocumentsSelectionNeverDoesNorAfterTheLock) {
    openLetter(true);
    GetParam().select(plainView(), mainWindow());
    QTest::qWait(50);  // what the display sends back
    EXPECT_FALSE(selectionHoldsMarker());
    // Stricter than the check before it: a selection without the marker would pass that one, while
    // this one fails if the program has claimed the desktop's selection at all.
    EXPECT_FALSE(clipboard().ownsSelection());
    main_->lockDocument();
    ASSERT_TRUE(main_->documentLocked());
    // Checked again because locking changes the window too, and must not put the text there
    // itself.
    EXPECT_FALSE(selectionHoldsMarker());
}

// Names each run after its row, for example
// "Selections/PrimarySelectionRoute.APlainDocumentsSelectionReachesIt/DoubleClickInTheDocument".
INSTANTIATE_TEST_SUITE_P(Selections, PrimarySelectionRoute, testing::ValuesIn(kSelections),
                         [](const auto& info) { return std::string(info.param.name); });

// A drag out of the document carries what its copy does: Qt's own copy gives it.
TEST_F(PrimarySelectionStory, WhatAnEncryptedDocumentGivesAwayIsMarkedSecret) {
    openLetter(true);
    plainView().selectAll();
    plainView().copy();
    // text() without a mode reads the ordinary clipboard, not the selection. Finding the marker
    // shows that the copy took place, so the hint checked next belongs to the letter's text.
    ASSERT_TRUE(clipboard().text().contains(kMarker));
    // KDE's convention for passwords: clipboard managers that honour it, such as Klipper, keep
    // such an entry out of their history.
    EXPECT_EQ(clipboard().mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), "secret");
}

TEST_F(PrimarySelectionStory, APlainDocumentsCopyIsNotMarked) {
    openLetter(false);
    plainView().selectAll();
    plainView().copy();
    ASSERT_TRUE(clipboard().text().contains(kMarker));
    // The format must be missing altogether, not merely hold another value.
    EXPECT_FALSE(clipboard().mimeData()->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
}

// The secret copy goes with the document.
TEST_F(PrimarySelectionStory, ClosingTheEncryptedDocumentTakesItsCopyOff) {
    openLetter(true);
    plainView().selectAll();
    // This copy goes through the main window's menu handler instead of the view's own copy(), as
    // the close below does. The marker has to be there first, or its absence after the close would
    // prove nothing.
    main_->mnuEditCopy_Click();
    ASSERT_TRUE(clipboard().text().contains(kMarker));
    main_->mnuFileClose_Click();
    EXPECT_FALSE(clipboard().text().contains(kMarker));
}

}  // namespace
}  // namespace kestrelle::qt_testing
