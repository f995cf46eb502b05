// SPDX-License-Identifier: MIT
// Every key of the Edit and View menus, pressed as the user does: with the focus in the
// document, which claims some of them for itself.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include "platform/qt/plain_text_view.h"

#include "modal_answer.h"
#include "print_pdf_reader.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

// Presses the Edit and View menus' keys in the document's view and checks what follows in the
// text, the selection, the find bar, the status bar and the printed page. Setup gives the document
// the focus, and the key helper insists on that focus before it sends anything, so a test that has
// been in the find bar must leave it with Escape first. Dialogs are modal, so the answer to one is
// arranged before the key that opens it. Positions in the text count from 0, while the status bar
// counts lines and columns from 1.
class EditKeysStory : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        focusDocument();
    }

    // Offscreen, no window manager gives the focus back when a modal window closes.
    void focusDocument() {
        // Activation may arrive later through the event loop, so it is waited for before the focus
        // is set: a widget in an inactive window does not become the application's focus widget.
        mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
        shownView().setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &shownView());
    }

    platform::qt::PlainTextView& document() { return documentControl().plain(); }
    // Whichever view is on show, plain or rich, so the key helper also works after a rich text has
    // been opened; document() gives the plain view in either case.
    QWidget& shownView() { return *documentControl().currentWidget(); }
    QWidget& findBar() { return *mainWindow().findChild<QWidget*>("FindBar"); }
    QLineEdit& findBox() { return *mainWindow().findChild<QLineEdit*>("txtFind"); }
    QLineEdit& replaceBox() { return *mainWindow().findChild<QLineEdit*>("txtReplace"); }
    // Takes the first label found under the status bar, so a label put in ahead of it would change
    // what the tests read here.
    QString statusText() { return mainWindow().statusBar()->findChildren<QLabel*>().at(0)->text(); }
    QString position() { return mainWindow().findChild<QLabel*>("Position")->text(); }

    // keyClick delivers to the widget it is given, focused or not. The check keeps a test from
    // passing with a key the user's focus would have sent elsewhere.
    void pressInDocument(QKeyCombination key) {
        ASSERT_EQ(QApplication::focusWidget(), &shownView());
        QTest::keyClick(&shownView(), key.key(), key.keyboardModifiers());
    }
    // The caret may stand at either end of a selection, so the smaller of the two is its start:
    // anchor 5 and caret 2 give 2.
    int selectionStart() {
        return static_cast<int>(std::min(document().anchor(), document().position()));
    }
    QString selected() { return document().selectedText(); }
};

TEST_F(EditKeysStory, UndoRedoAndSelectAllKeysWorkInTheDocument) {
    QTest::keyClicks(&document(), "Dear Ann");
    // The eight typed letters are one undo step, so a single Ctrl+Z empties the document.
    pressInDocument(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(document().toPlainText(), "");
    pressInDocument(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(document().toPlainText(), "Dear Ann");
    pressInDocument(Qt::CTRL | Qt::Key_Z);
    pressInDocument(Qt::CTRL | Qt::Key_Y);
    EXPECT_EQ(document().toPlainText(), "Dear Ann");
    EXPECT_EQ(main_->DocDirty(), "Y");

    pressInDocument(Qt::CTRL | Qt::Key_A);
    EXPECT_EQ(selected(), "Dear Ann");
    // The caret stands after the eighth character, which is column 9 counted from 1.
    EXPECT_EQ(position(), "Ln 1, Col 9");
}

// A paste over a selection changes its font first: still one step back.
TEST_F(EditKeysStory, PasteOverASelectionIsOneUndoStep) {
    QTest::keyClicks(&document(), "the quick fox");
    QApplication::clipboard()->setText(QStringLiteral("slow"));
    QTest::mouseClick(document().viewport(), Qt::LeftButton);  // Paste follows the clipboard
    // Set after the click, which would have dropped the selection. From 4 up to 9 is "quick"
    // without the spaces around it.
    document().setSelection(4, 9);

    pressInDocument(Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(document().toPlainText(), "the slow fox");
    pressInDocument(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(document().toPlainText(), "the quick fox");
}

TEST_F(EditKeysStory, TheFindBarFindsAsTheUserTypesAndEscapeGivesTheDocumentBack) {
    // The three matches start at 2 ("cat"), 9 ("Cat") and 19 (the end of "concat", which itself
    // starts at 16). The caret goes home so that the search begins before the first.
    QTest::keyClicks(&document(), "a cat, a Cat, a concat");
    QTest::keyClick(&document(), Qt::Key_Home, Qt::ControlModifier);

    pressInDocument(Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(findBar().isVisible());
    EXPECT_FALSE(replaceBox().isVisible());
    ASSERT_EQ(QApplication::focusWidget(), &findBox());
    // Under the document area, above the status bar.
    const QWidget& area = *mainWindow().findChild<QMdiArea*>();
    // The bar, the document area and the status bar are compared in global coordinates, since each
    // one's own position is relative to its parent.
    EXPECT_GE(findBar().mapToGlobal(QPoint()).y(), area.mapToGlobal(QPoint(0, area.height())).y());
    EXPECT_LE(findBar().mapToGlobal(QPoint(0, findBar().height())).y(),
              mainWindow().statusBar()->mapToGlobal(QPoint()).y());

    QTest::keyClicks(&findBox(), "cat");
    EXPECT_EQ(selectionStart(), 2);
    EXPECT_EQ(selected(), "cat");
    QTest::keyClick(&findBox(), Qt::Key_Return);
    EXPECT_EQ(selectionStart(), 9);
    // An option searches again from the match it had.
    mainWindow().findChild<QCheckBox*>("chkMatchCase")->click();
    // From 9, "Cat" no longer matches, so the search moves on to 19.
    EXPECT_EQ(selectionStart(), 19);
    QTest::keyClick(&findBox(), Qt::Key_Return);
    EXPECT_EQ(selectionStart(), 2);
    EXPECT_EQ(statusText(), "Search wrapped");
    QTest::keyClick(&findBox(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selectionStart(), 19);
    mainWindow().findChild<QCheckBox*>("chkWholeWords")->click();
    // The match at 19 is only part of "concat", so the search goes round to the whole word at 2.
    EXPECT_EQ(selectionStart(), 2);
    QTest::keyClicks(&findBox(), "s");
    EXPECT_EQ(statusText(), "Cannot find \"cats\"");
    // As a regular expression, matching case and whole words still.
    auto& expression = *mainWindow().findChild<QCheckBox*>("chkRegularExpression");
    findBox().setText(QStringLiteral("c[a-z]*t"));
    expression.click();
    EXPECT_EQ(selectionStart(), 2);
    EXPECT_EQ(selected(), "cat");
    QTest::keyClick(&findBox(), Qt::Key_Return);
    // "Cat" at 9 is passed over for its capital, and the expression takes all of "concat", which
    // is a whole word.
    EXPECT_EQ(selected(), "concat");
    // Turned off again so that "cat" below is searched for literally. Match case and whole words
    // stay on.
    expression.click();

    QTest::keyClick(&findBox(), Qt::Key_Escape);
    EXPECT_FALSE(findBar().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &document());
    EXPECT_EQ(statusText(), "Press F1 to get Help");

    findBox().setText(QStringLiteral("cat"));
    QTest::keyClick(&document(), Qt::Key_Home, Qt::ControlModifier);
    pressInDocument(Qt::CTRL | Qt::Key_G);
    EXPECT_EQ(selectionStart(), 2);
    pressInDocument(Qt::CTRL | Qt::SHIFT | Qt::Key_G);
    // With both options still on, "cat" at 2 is the only match, so searching backwards wraps round
    // to the same place.
    EXPECT_EQ(selectionStart(), 2);
    EXPECT_EQ(statusText(), "Search wrapped");
}

TEST_F(EditKeysStory, TabInTheFindBarGoesFromFindToReplace) {
    pressInDocument(Qt::CTRL | Qt::Key_H);
    ASSERT_EQ(QApplication::focusWidget(), &findBox());
    QTest::keyClick(&findBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &replaceBox());
    QTest::keyClick(&replaceBox(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), &findBox());

    // Without the replace box, Tab goes on to the find row's buttons.
    QTest::keyClick(&findBox(), Qt::Key_Escape);
    // Escape closed the bar and gave the focus back, which this key needs; Ctrl+F then opens the
    // bar without the replace box.
    pressInDocument(Qt::CTRL | Qt::Key_F);
    QTest::keyClick(&findBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), mainWindow().findChild<QPushButton*>("cmdFindPrevious"));
}

TEST_F(EditKeysStory, ReplaceAllFromTheFindBarIsOneUndoStep) {
    QTest::keyClicks(&document(), "a cat, a Cat, a concat");

    pressInDocument(Qt::CTRL | Qt::Key_H);
    ASSERT_TRUE(replaceBox().isVisible());
    QTest::keyClicks(&findBox(), "cat");
    QTest::keyClicks(&replaceBox(), "dog");
    QTest::mouseClick(mainWindow().findChild<QPushButton*>("cmdReplaceAll"), Qt::LeftButton);
    // Case is ignored and parts of words count, so "Cat" and the end of "concat" are replaced too,
    // each with "dog" exactly as typed.
    EXPECT_EQ(document().toPlainText(), "a dog, a dog, a condog");
    EXPECT_EQ(statusText(), "Replaced 3 occurrences");

    QTest::keyClick(&findBox(), Qt::Key_Escape);
    pressInDocument(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(document().toPlainText(), "a cat, a Cat, a concat");
}

TEST_F(EditKeysStory, CtrlLGoesToTheLineTypedWhichMustBeOneOfTheDocument) {
    QTest::keyClicks(&document(), "one");
    for (const char* line : {"two", "three"}) {
        QTest::keyClick(&document(), Qt::Key_Return);
        QTest::keyClicks(&document(), line);
    }
    EXPECT_EQ(position(), "Ln 3, Col 6");
    QString prompt;
    int typedValue = 0;
    answerNextModal([&](QWidget& modal) {
        auto& dialog = static_cast<QInputDialog&>(modal);
        prompt = dialog.labelText();
        // The box's content is selected before each digit so that the digit replaces it instead of
        // joining it.
        auto& box = *dialog.findChild<QSpinBox*>();
        box.selectAll();
        QTest::keyClicks(&box, "9");  // no line 9: refused as it is typed
        EXPECT_NE(box.text(), "9");
        box.selectAll();
        QTest::keyClicks(&box, "2");
        typedValue = box.value();
        dialog.accept();
    });

    pressInDocument(Qt::CTRL | Qt::Key_L);

    EXPECT_EQ(prompt, "Line number (1 - 3):");
    EXPECT_EQ(typedValue, 2);
    EXPECT_EQ(document().caret().line, 1);
    EXPECT_EQ(document().caret().column, 0);
    EXPECT_EQ(position(), "Ln 2, Col 1");
}

// The screen's size of the text follows the keys; the printed pages stay the same.
TEST_F(EditKeysStory, ZoomKeysChangeTheScreenAndNotThePrintedPage) {
    QTest::keyClicks(&document(), "Dear Ann, the zoom changes only the screen.");
    // The caret's height follows the font's size on screen, so it serves as the measure of the
    // zoom.
    const auto lineHeight = [this] { return document().cursorRect().height(); };
    const auto print = [this](const char* name) {
        QPrinter& printer = platform_.printer().device();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder_.filePath(name));
        main_->mnuFilePrint_Click();
        return readPdf(folder_.filePath(name));
    };
    const int normal = lineHeight();
    const PdfText printedNormal = print("normal.pdf");
    // Eight words must be read back first, or two empty pages would compare as equal.
    ASSERT_EQ(printedNormal.words.size(), 8u);

    pressInDocument(Qt::CTRL | Qt::Key_Plus);
    const int larger = lineHeight();
    EXPECT_GT(larger, normal);
    pressInDocument(Qt::CTRL | Qt::Key_Equal);
    EXPECT_GT(lineHeight(), larger);
    EXPECT_EQ(statusText(), "Zoom 125%");

    const PdfText printedZoomed = print("zoomed.pdf");
    EXPECT_EQ(printedZoomed.pages, printedNormal.pages);
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(printedZoomed.words.size(), printedNormal.words.size());
    for (std::size_t i = 0; i < printedNormal.words.size(); ++i) {
        EXPECT_EQ(printedZoomed.words[i].text, printedNormal.words[i].text);
        EXPECT_DOUBLE_EQ(printedZoomed.words[i].left, printedNormal.words[i].left);
        EXPECT_DOUBLE_EQ(printedZoomed.words[i].bottom, printedNormal.words[i].bottom);
    }

    pressInDocument(Qt::CTRL | Qt::Key_0);
    EXPECT_EQ(lineHeight(), normal);
    pressInDocument(Qt::CTRL | Qt::Key_Minus);
    EXPECT_LT(lineHeight(), normal);
    EXPECT_EQ(document().toPlainText(), "Dear Ann, the zoom changes only the screen.");
}

TEST_F(EditKeysStory, AnOpenedDocumentIsShownAtTheZoomChosen) {
    const QString letter = writeFile("letter.rtf", "{\\rtf1\\ansi\\fs24 Dear Ann,\\par}");
    // Opens the letter and returns its caret's height. The file is chosen before Ctrl+O, whose
    // dialog blocks, and the focus is restored afterwards so that the next key can be pressed.
    const auto openedLineHeight = [this, &letter] {
        chooseInFileDialog(letter);
        pressInDocument(Qt::CTRL | Qt::Key_O);
        EXPECT_EQ(documentControl().rich().toPlainText(), "Dear Ann,");
        focusDocument();
        return documentControl().rich().cursorRect().height();
    };
    const int normal = openedLineHeight();
    pressInDocument(Qt::CTRL | Qt::Key_Plus);
    // The same file is opened again after one zoom step, so a view that fell back to the normal
    // size on opening would fail here.
    EXPECT_GT(openedLineHeight(), normal);
}

}  // namespace
}  // namespace kestrelle::qt_testing
