// SPDX-License-Identifier: MIT
#pragma once

#include <QFileDialog>

#include "platform/common_dialog.h"

namespace kestrelle::platform::qt {

// The user's documents folder; the home folder where the desktop names none.
QString documentsLocation();

// Shows Qt's own (not the desktop's) file dialog, so that it behaves alike everywhere and
// tests can answer it. After OK, dialog.FileName holds the chosen path, and `lastFolder` its
// folder; after a cancel it throws PlatformError(Failure::Cancelled) when dialog.CancelError is
// set, else returns. A dialog whose FileName names no folder starts in dialog.InitDir, else in
// `lastFolder`, else in the documents folder.
void runFileDialog(QWidget* parent, CommonDialog& dialog, QFileDialog::AcceptMode mode,
                   QString& lastFolder);

}  // namespace kestrelle::platform::qt
