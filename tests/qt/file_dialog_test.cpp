// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "modal_answer.h"
#include "platform/platform_error.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/qt_platform.h"

namespace kestrelle::platform::qt {
namespace {

// Checks how a CommonDialog is shown as Qt's file dialog and how the user's answer is written back
// into the same object. A test sets up an answer first, then calls showOpen or showSave, which
// returns once that answer has accepted or rejected the dialog. Titles, filters and folders can be
// read just while the dialog is up, so the answers copy them into locals that are checked
// afterwards. FilterIndex and a choice's selected both count from 0.
CommonDialog chooseTextFile() {
    CommonDialog dialog;
    dialog.Flags = DialogFlags{DialogFlag::FileMustExist, DialogFlag::HideReadOnly};
    dialog.FileName = "*.txt";
    dialog.Filter = "Text Files (*.txt)|*.txt";
    dialog.DefaultExt = ".txt";
    dialog.DialogTitle = "Choose a Text File";
    return dialog;
}

// The path is captured by value because the answer runs after this function has returned, when a
// temporary passed in by the caller may be gone.
void answerFileDialog(const QString& path) {
    qt_testing::answerNextModal([path](QWidget& modal) { qt_testing::chooseFile(modal, path); });
}

TEST(FileDialog, CancelIsAnErrorOnlyWhenTheDialogReportsCancelling) {
    for (const bool cancelError : {true, false}) {
        QtPlatform platform;
        CommonDialog dialog = chooseTextFile();
        dialog.CancelError = cancelError;
        QString title;
        QStringList filters;
        qt_testing::answerNextModal([&](QWidget& modal) {
            // The cast holds because the platform shows Qt's own QFileDialog widget; a native
            // dialog could not be reached this way.
            auto& fileDialog = static_cast<QFileDialog&>(modal);
            title = fileDialog.windowTitle();
            filters = fileDialog.nameFilters();
            fileDialog.reject();
        });
        // One expectation about cancelError runs in each pass: with true the call must throw and
        // the catch is reached, with false it must return and the line after it is.
        try {
            platform.showOpen(dialog);
            EXPECT_FALSE(cancelError);
        } catch (const PlatformError& error) {
            EXPECT_TRUE(cancelError);
            EXPECT_EQ(error.failure(), Failure::Cancelled);
        }
        // Cancelling leaves FileName as it was, pattern included, with or without the exception.
        EXPECT_EQ(dialog.FileName, "*.txt");
        EXPECT_EQ(title, "Choose a Text File");
        EXPECT_EQ(filters, QStringList{"Text Files (*.txt)"});
    }
}

TEST(FileDialog, ChosenFileGivesItsFullPath) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("letter.txt");
    // The request has FileMustExist, so an empty file is made for the dialog to accept.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QtPlatform platform;
    CommonDialog dialog = chooseTextFile();
    answerFileDialog(path);
    platform.showOpen(dialog);
    // FileName holds the bytes of the name in the file system's encoding, so the expected path
    // goes through encodeName too.
    EXPECT_EQ(dialog.FileName, QFile::encodeName(path).toStdString());
}

// The filter asked for shows first, and the one the user leaves comes back; under All Files a
// name is taken as typed, so a file without an extension can be opened.
TEST(FileDialog, TheFilterChosenComesBackAndAllFilesTakesANameWithoutExtension) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("README");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QtPlatform platform;
    CommonDialog dialog = chooseTextFile();
    dialog.Filter = "Text Files (*.txt)|*.txt|Rich Text Files (*.rtf)|*.rtf|All Files (*)|*";
    // Counting from 0, 1 is the Rich Text pair; All Files, picked below, comes back as 2.
    dialog.FilterIndex = 1;
    QString shown;
    qt_testing::answerNextModal([&](QWidget& modal) {
        auto& fileDialog = static_cast<QFileDialog&>(modal);
        shown = fileDialog.selectedNameFilter();
        // Picked before the name is given: the request still has ".txt" as its DefaultExt, which
        // must not turn README into README.txt.
        fileDialog.selectNameFilter(QStringLiteral("All Files (*)"));
        qt_testing::chooseFile(modal, path);
    });
    platform.showOpen(dialog);
    EXPECT_EQ(shown, "Rich Text Files (*.rtf)");
    EXPECT_EQ(dialog.FileName, QFile::encodeName(path).toStdString());
    EXPECT_EQ(dialog.FilterIndex, 2u);
}

TEST(FileDialog, SavedNameWithoutExtensionGetsTheDefaultOne) {
    const QTemporaryDir folder;
    QtPlatform platform;
    CommonDialog dialog;
    dialog.Flags = DialogFlags{DialogFlag::OverwritePrompt, DialogFlag::HideReadOnly};
    dialog.Filter = "Text Files (*.txt)|*.txt";
    dialog.DefaultExt = ".txt";
    dialog.DialogTitle = "Save File";
    dialog.CancelError = true;
    answerFileDialog(folder.filePath("letter"));
    platform.showSave(dialog);
    EXPECT_EQ(dialog.FileName, QFile::encodeName(folder.filePath("letter.txt")).toStdString());

    // The type chosen names the extension: Save As's encrypted types write an ".age" file.
    dialog.Filter = "Text Files (*.txt)|*.txt|Encrypted with a passphrase (*.age)|*.age";
    // DefaultExt is still ".txt" here, so "diary" becoming diary.age shows that the chosen type's
    // extension goes before the default one.
    qt_testing::answerNextModal([&](QWidget& modal) {
        static_cast<QFileDialog&>(modal).selectNameFilter("Encrypted with a passphrase (*.age)");
        qt_testing::chooseFile(modal, folder.filePath("diary"));
    });
    platform.showSave(dialog);
    EXPECT_EQ(dialog.FileName, QFile::encodeName(folder.filePath("diary.age")).toStdString());
    EXPECT_EQ(dialog.FilterIndex, 1u);
    // A name proposed for one type follows the type the user picks (Qt's own doing), so Save
    // As of diary.txt as encrypted does not ask about replacing diary.txt.
    dialog.FilterIndex = 0;
    dialog.FileName = QFile::encodeName(folder.filePath("diary.txt")).toStdString();
    QString typed;
    qt_testing::answerNextModal([&](QWidget& modal) {
        auto* types = modal.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(1);
        // Changing the index in code does not send activated, which Qt keeps for a choice by the
        // user, so the test sends it itself to have the dialog react.
        emit types->activated(1);
        typed = modal.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        // Accepted as it stands, so that the name Qt has just rewritten in the box is the one that
        // comes back.
        static_cast<QDialog&>(modal).accept();
    });
    platform.showSave(dialog);
    EXPECT_EQ(typed, "diary.age");
    EXPECT_EQ(dialog.FileName, QFile::encodeName(folder.filePath("diary.age")).toStdString());
    // The same object is used again, so what the last call left in it is reset: a FilterIndex of 1
    // would point past the single filter.
    dialog.Filter = "Text Files (*.txt)|*.txt";
    dialog.FilterIndex = 0;
    dialog.FileName.clear();

    // Save As's choices show below the name, set as given, and come back as the user left them.
    dialog.Choices = {{.label = "Encoding:", .options = {"UTF-8", "UTF-16LE with BOM"}},
                      {.label = "Line ends:", .options = {"CR LF", "LF", "CR"}, .selected = 2}};
    QStringList shown;
    qt_testing::answerNextModal([&](QWidget& modal) {
        // The dialog has combo boxes of its own, such as the one for file types, so the added ones
        // are told apart by their first entry.
        const QList<QComboBox*> boxes = modal.findChildren<QComboBox*>();
        for (QComboBox* box : boxes) {
            if (box->itemText(0) == "UTF-8") {
                shown << box->currentText();
                box->setCurrentIndex(1);
            } else if (box->itemText(0) == "CR LF") {
                shown << box->currentText();
            }
        }
        qt_testing::chooseFile(modal, folder.filePath("unicode.txt"));
    });
    platform.showSave(dialog);
    // Encoding names no selection and starts at entry 0, "UTF-8"; Line ends asks for entry 2,
    // "CR".
    EXPECT_EQ(shown, QStringList({"UTF-8", "CR"}));
    EXPECT_EQ(dialog.Choices[0].selected, 1u);
    // This box was read but not changed, so the 2 it was given comes back.
    EXPECT_EQ(dialog.Choices[1].selected, 2u);
}

// The dialogs started in the current folder, which the start sets to the program's own: every
// file dialog now starts where the user last chose a file, or in the documents folder.
TEST(FileDialog, StartsInTheFolderLastUsedOrInTheDocumentsFolder) {
    QtPlatform platform;
    const QTemporaryDir first;
    const QTemporaryDir second;
    QFile letter(first.filePath("letter.txt"));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.close();
    // Shows the dialog once and returns the folder it opened in; an empty choose cancels it. The
    // dialog is taken by value, so a name chosen in one call does not reach the next.
    const auto startFolder = [&](CommonDialog dialog, const QString& choose) {
        QString shown;
        qt_testing::answerNextModal([&](QWidget& modal) {
            // Read before a file is chosen, as choosing one can take the dialog to another folder.
            shown = static_cast<QFileDialog&>(modal).directory().absolutePath();
            if (choose.isEmpty()) {
                static_cast<QFileDialog&>(modal).reject();
            } else {
                qt_testing::chooseFile(modal, choose);
            }
        });
        platform.showOpen(dialog);
        return shown;
    };

    // The order of the calls matters: this one starts in the documents folder and chooses a file
    // in first, which the next call must then start in.
    EXPECT_EQ(startFolder(chooseTextFile(), letter.fileName()),
              QDir(documentsLocation()).absolutePath());
    EXPECT_EQ(startFolder(chooseTextFile(), {}), QDir(first.path()).absolutePath());
    CommonDialog elsewhere = chooseTextFile();
    // A folder named by the request goes before the remembered one, which is still first at this
    // point.
    elsewhere.InitDir = QFile::encodeName(second.path()).toStdString();
    EXPECT_EQ(startFolder(elsewhere, {}), QDir(second.path()).absolutePath());
}

}  // namespace
}  // namespace kestrelle::platform::qt
