// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QTest>
#include "platform/qt/plain_text_view.h"

#include "modal_answer.h"
#include "print_pdf_reader.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

// Printing as the user meets it: Print Setup to choose a PDF file, then Ctrl+P.
class PrintStory : public ProgramFixture {
protected:
    // The control is looked up again at each call. childWindow gives nullptr for a window that is
    // missing or hidden, so this needs the document window to be loaded and shown.
    platform::qt::PlainTextView& document() {
        return *childWindow("RTFPrint")->findChild<platform::qt::PlainTextView*>("RichTextBox1");
    }
    // Call this before the step that opens the dialog. The path is captured by value because the
    // answer runs after this function has returned.
    static void choosePdfInPrintSetup(const QString& path) {
        answerNextModal([path](QWidget& dialog) { EXPECT_TRUE(printToFile(dialog, path)); });
    }
};

TEST_F(PrintStory, CtrlPPrintsTheLetterToThePdfFileChosenInPrintSetup) {
    const QString pdf = folder_.filePath("letter.pdf");
    choosePdfInPrintSetup(pdf);
    main_->mnuFilePrintSetup_Click();
    // Offscreen, no window manager gives the activation back when the dialog closes.
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    QTest::keyClicks(&document(), "Dear Ann");
    QTest::keyClick(&document(), Qt::Key_Return);
    QTest::keyClicks(&document(), "Kind regards");

    QTest::keyClick(&document(), Qt::Key_P, Qt::ControlModifier);

    const PdfText printed = readPdf(pdf);
    EXPECT_EQ(printed.pages, 1);
    // Only the words and their order are compared, so the line break between Ann and Kind is not
    // checked here.
    QStringList words;
    for (const PdfWord& word : printed.words) words << word.text;
    EXPECT_EQ(words, QStringList({"Dear", "Ann", "Kind", "regards"}));
    EXPECT_EQ(mainWindow().cursor().shape(), Qt::ArrowCursor);
    // Return shows up as one line feed, and Ctrl+P has added no character to the text.
    EXPECT_EQ(document().toPlainText(), "Dear Ann\nKind regards");
}

TEST_F(PrintStory, WithNoPrinterCtrlPSaysToChooseOneAndTheProgramGoesOn) {
    platform_.printer().device().setOutputFormat(QPrinter::PdfFormat);
    platform_.printer().device().setOutputFileName("");
    QTest::keyClicks(&document(), "Dear Ann");
    // Armed before the key press, since the message box opens while that key is being handled.
    answerMessageBox();

    QTest::keyClick(&document(), Qt::Key_P, Qt::ControlModifier);

    EXPECT_EQ(messageTitle_, "Protection Error");
    EXPECT_TRUE(messageText_.contains("Choose a printer or a PDF file in Print Setup."))
        << messageText_.toStdString();
    EXPECT_EQ(mainWindow().cursor().shape(), Qt::ArrowCursor);
    // The new text lands right after "Dear Ann", so the failed print has left the caret where it
    // was.
    QTest::keyClicks(&document(), ", hello");
    EXPECT_EQ(document().toPlainText(), "Dear Ann, hello");
}

}  // namespace
}  // namespace kestrelle::qt_testing
