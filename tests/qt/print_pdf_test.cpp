// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>

#include "modal_answer.h"
#include "platform/platform_error.h"
#include "platform/qt/qt_platform.h"
#include "print_pdf_reader.h"
#include "printing/PrintSupport.h"

namespace kestrelle::platform::qt {
namespace {

using qt_testing::PdfText;
using qt_testing::PdfWord;
using qt_testing::readPdf;

// Prints from a rich text control to a PDF file in a temporary folder and reads the file back with
// readPdf, to check the words, their places and the page count. The fixture sets up one printer
// device that the print jobs, Print Setup and the preview all share, so a test that changes its
// file name or paper has to set them again before the next ordinary job. Dialogs block their
// caller, so each answer is queued before the dialog is shown.
constexpr double kPointsPerInch = 72;

// The document window's control over the Qt printer, which prints to a PDF file.
class PrintToPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        main_ = platform_.loadMainWindow({});
        ControlSpec control;
        control.kind = ControlKind::RichText;
        control.name = "RichTextBox1";
        control.place = {0, 0, 9000, 3000};
        FormSpec form;
        form.name = "RTFPrint";
        form.size = {9560, 3000};
        form.controls = {control};
        window_ = platform_.loadWindow(form);
        QPrinter& device = platform_.printer().device();
        // These settings stay on the platform's printer, and print() relies on them: it sets up
        // the text but never the device.
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(pdf_);
        device.setPageSize(QPageSize(QPageSize::Letter));
    }

    void TearDown() override {
        // The document window goes first, then the main window, and the deletions they leave
        // pending are carried out while platform_ still exists.
        window_.reset();
        main_.reset();
        qt_testing::deletePendingWidgets();
    }

    RichTextBox& control_() { return window_->richTextBox("RichTextBox1"); }

    // In Courier New 10, the document window's plain-text face (a plain text has none of its
    // own).
    void print(const std::string& text) {
        control_().setPlainTextFont("Courier New", 10);
        control_().setTextRTF("");
        control_().setSelText(text);
        printing::PrintDocument(platform_.printer(), control_(), 1440, 1440, 1440, 1440);
    }

    QTemporaryDir folder_;
    // Built from folder_, so it must be declared after it. The windows stand after platform_ for a
    // like reason: members are destroyed in reverse order, so the windows go first.
    QString pdf_ = folder_.filePath("document.pdf");
    QtPlatform platform_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<Window> window_;
};

// "T0001", "T0002"...: the words that a reader must find once each, in order.
std::string token(int number) {
    char word[16];
    std::snprintf(word, sizeof word, "T%04d", number);
    return word;
}

// With 200 lines at 56 to a page, three pages take 168 lines and the other 32 need a fourth.
std::string lines(int count, const std::string& before, const std::string& after) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += before + token(i) + after + "\n";
    return text;
}

// No line breaks, so the control has to wrap the text. A character of Courier New 10 is 6 points
// wide, so the 468 points between the margins hold 78 characters, or 13 tokens of six with their
// space. 1500 tokens make 116 lines, four more than two pages of 56 hold, hence three pages.
std::string paragraph(int words) {
    std::string text;
    for (int i = 1; i <= words; ++i) text += token(i) + " ";
    return text;
}

struct Document {
    const char* story;
    std::string text;
    int tokens;
    int pages;  // 0: more than one
};

TEST_F(PrintToPdf, EveryLineIsPrintedOnceInOrderInsideOneInchMarginsOnAsManyPagesAsItNeeds) {
    const Document documents[] = {
        // A line of Courier New 10 is about 11.4 points: 56 of them in the 9 inches inside the
        // margins of a Letter page.
        {"short lines", lines(200, "Line ", " of the letter"), 200, 4},
        {"one paragraph over several pages", paragraph(1500), 1500, 3},
        // Positions count characters, which UTF-16 takes two units for.
        {"characters beyond the first plane", lines(200, "", " \U0001F642 \U0001D11E"), 200, 0},
    };
    for (const Document& document : documents) {
        SCOPED_TRACE(document.story);

        print(document.text);

        const PdfText pdf = readPdf(pdf_);
        if (document.pages > 0) {
            EXPECT_EQ(pdf.pages, document.pages);
        } else {
            EXPECT_GT(pdf.pages, 1);
        }
        std::vector<std::string> found;
        for (const PdfWord& word : pdf.words) {
            // Keeps the tokens and drops the words around them, such as "Line" and "the", as well
            // as the symbols. The comparison is case-sensitive, so a small "t" does not count.
            if (word.text.startsWith('T')) found.push_back(word.text.toStdString());
        }
        std::vector<std::string> printed;
        for (int i = 1; i <= document.tokens; ++i) printed.push_back(token(i));
        // Comparing whole lists catches a line that is lost, printed twice or out of order where
        // one page ends and the next begins.
        EXPECT_EQ(found, printed);

        // Letter is 612 x 792 points; every word lies inside the one-inch margins, and each
        // page's text starts at the top margin and runs close to the bottom one.
        for (int page = 1; page <= pdf.pages; ++page) {
            SCOPED_TRACE(page);
            // The start values lie beyond any word, so the first word on the page replaces them. A
            // page without words keeps left at 1e9 and fails the margin check.
            double left = 1e9, top = 1e9, right = 0, bottom = 0;
            for (const PdfWord& word : pdf.words) {
                if (word.page != page) continue;
                left = std::min(left, word.left);
                top = std::min(top, word.top);
                right = std::max(right, word.right);
                bottom = std::max(bottom, word.bottom);
            }
            EXPECT_NEAR(left, kPointsPerInch, 1.5);
            EXPECT_NEAR(top, kPointsPerInch, 3);
            EXPECT_LE(right, 612 - kPointsPerInch);
            EXPECT_LE(bottom, 792 - kPointsPerInch);
            // The last page may end anywhere. On the others the lowest word must end between 700
            // and 720 points, so a page cannot break two lines of about 11.4 points too early.
            if (page < pdf.pages) {
                EXPECT_GT(bottom, 792 - kPointsPerInch - 20);
            }
        }
    }
}

struct Failure {
    const char* story;
    // Spoils one thing, in the device or in the text, after the hundred lines are in the control
    // and before the job starts.
    std::function<void(QPrinter&, RichTextBox&, const QTemporaryDir&)> script;
    std::string told;  // part of the failure's text
};

TEST_F(PrintToPdf, AJobThatFailsIsToldLeavesNoFileAndTheNextJobPrints) {
    const Failure failures[] = {
        {"no printer installed",
         [](QPrinter& device, RichTextBox&, const QTemporaryDir&) { device.setOutputFileName(""); },
         "Choose a printer or a PDF file in Print Setup."},
        {"a PDF file that cannot be written",
         [](QPrinter& device, RichTextBox&, const QTemporaryDir& folder) {
             device.setOutputFileName(folder.filePath("no such folder/document.pdf"));
         },
         "cannot be written.  Choose another file in Print Setup."},
        {"paper too short for a line",
         [](QPrinter& device, RichTextBox&, const QTemporaryDir&) {
             device.setPageSize(QPageSize(QSizeF(8.5, 2.1), QPageSize::Inch));
         },
         printing::kPageHoldsNoLine},
        // The first page is printed before the line too tall for any page is met: a rich text's
        // line, a plain text having one face.
        {"a line taller than the page after the first",
         [](QPrinter&, RichTextBox& control, const QTemporaryDir&) {
             std::string rich = "{\\rtf1\\ansi\\fs20 ";
             for (int i = 1; i <= 100; ++i) rich += "Line " + token(i) + "\\par ";
             control.setTextRTF(rich + "\\fs1400 TALL}");
         },
         printing::kPageHoldsNoLine},
    };
    QPrinter& device = platform_.printer().device();
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.story);
        control_().setTextRTF("");
        control_().setSelFontSize(10);
        control_().setSelText(lines(100, "Line ", ""));
        failure.script(device, control_(), folder_);

        try {
            printing::PrintDocument(platform_.printer(), control_(), 1440, 1440, 1440, 1440);
            ADD_FAILURE() << "the job went on";
        } catch (const PlatformError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(failure.told));
        }
        EXPECT_THAT(QDir(folder_.path()).entryList(QDir::Files), testing::IsEmpty());

        device.setOutputFileName(pdf_);
        device.setPageSize(QPageSize(QPageSize::Letter));
        print(lines(3, "", ""));
        EXPECT_EQ(readPdf(pdf_).pages, 1);
        QFile::remove(pdf_);
    }
}

TEST_F(PrintToPdf, PrintSetupMakesTheChosenPdfFileTheCurrentPrinterAndACancelChangesNothing) {
    QPrinter& device = platform_.printer().device();
    CommonDialog cdbPrint;
    cdbPrint.Flags = DialogFlags{DialogFlag::PrintSetup};
    const QString chosen = folder_.filePath("chosen.pdf");
    qt_testing::answerNextModal(
        [&chosen](QWidget& dialog) { EXPECT_TRUE(qt_testing::printToFile(dialog, chosen)); });
    platform_.showPrinter(cdbPrint);

    EXPECT_EQ(device.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(device.outputFileName(), chosen);

    // The next Print Setup shows the choice, offers OK rather than Print, and its cancel,
    // after another printer was picked, changes nothing.
    QString shownFile;
    QString okText;
    qt_testing::answerNextModal([&](QWidget& dialog) {
        auto* fileName = dialog.findChild<QLineEdit*>("filename");
        // A disabled box is read as empty, so a leftover name does not pass: the entry that prints
        // to a file must be the chosen one.
        shownFile = fileName->isEnabled() ? fileName->text() : QString();
        okText = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
        auto* printers = dialog.findChild<QComboBox*>("printers");
        // Changes both the printer and the file name before the cancel, so a dialog that passed
        // changes on before OK would show up in the checks below.
        printers->setCurrentIndex(0);
        fileName->setText("elsewhere.pdf");
        static_cast<QDialog&>(dialog).reject();
    });
    platform_.showPrinter(cdbPrint);
    EXPECT_EQ(shownFile, chosen);
    EXPECT_EQ(okText, "OK");
    EXPECT_EQ(device.outputFormat(), QPrinter::PdfFormat);

    EXPECT_EQ(device.outputFileName(), chosen);
    // The job must follow the device's new file name, so the page is looked for in chosen and not
    // in pdf_.
    print("printed where chosen");
    EXPECT_EQ(readPdf(chosen).pages, 1);
}

// The preview lays the pages out as the print job does, and writes no file: not even without a
// printer, and not over the PDF file chosen earlier.
TEST_F(PrintToPdf, PrintPreviewShowsAsManyPagesAsPrintPrintsAndWritesNothing) {
    // At 56 lines to a page, 130 lines need three pages. The text stays in the control, and both
    // previews below lay out the same text.
    print(lines(130, "line ", ""));
    const int printed = readPdf(pdf_).pages;
    ASSERT_GT(printed, 1);
    // The file by its size and digest.
    const auto fingerprint = [this] {
        QFile file(pdf_);
        // A missing file gives an empty string, so deleting the PDF file is noticed as well as
        // rewriting it.
        if (!file.open(QIODevice::ReadOnly)) return QString();
        const QByteArray bytes = file.readAll();
        return QString::number(bytes.size()) + " " +
               QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    const QString before = fingerprint();

    // The first round keeps the file printed above as the output, where a preview that wrote would
    // change it. The second has no output file, which is how these tests stand for having no
    // printer.
    for (const QString& outputFile : {pdf_, QString()}) {
        platform_.printer().device().setOutputFileName(outputFile);
        // Stays 0 if no preview opens, and the comparison after the call then fails.
        int previewed = 0;
        qt_testing::answerNextModal([&](QWidget& dialog) {
            auto* pages = dialog.findChild<QPrintPreviewWidget*>();
            ASSERT_NE(pages, nullptr);
            previewed = pages->pageCount();
            static_cast<QDialog&>(dialog).reject();
        });
        platform_.showPrintPreview([this] {
            printing::PrintDocument(platform_.printer(), control_(), 1440, 1440, 1440, 1440);
        });
        EXPECT_EQ(previewed, printed) << outputFile.toStdString();
    }
    EXPECT_EQ(fingerprint(), before);
}

}  // namespace
}  // namespace kestrelle::platform::qt
