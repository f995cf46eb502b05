// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

namespace kestrelle::qt_testing {

// Answers the next modal window (file dialog, message box) as a user would: once it is
// open, `answer` runs on it. Call before the step that opens the window.
void answerNextModal(std::function<void(QWidget& modal)> answer);

// Types `path` into an open file dialog's name box and presses its OK button, as a user
// would. (QFileDialog::selectFile leaves the name box alone while it has the focus.)
void chooseFile(QWidget& fileDialog, const QString& path);

// Chooses the print dialog's entry that prints to a PDF file, types `path` as the file's name
// and presses OK. The entry is found by what it does, enabling the file name box, not by its
// name, which a spooler's queue may share ("PDF"). Without such an entry the dialog is
// cancelled and false returned.
bool printToFile(QWidget& printDialog, const QString& path);

// Runs events until `done` holds, for at most a few seconds; returns whether it held.
bool runEventsUntil(const std::function<bool()>& done);

// Lets deleted windows go: Qt deletes them only when control is back in the event loop.
void deletePendingWidgets();

}  // namespace kestrelle::qt_testing
