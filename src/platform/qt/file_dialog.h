// SPDX-License-Identifier: MIT
#pragma once

#include <QFileDialog>

#include "platform/common_dialog.h"

namespace kestrelle::platform::qt {

// Shows Qt's own (not the desktop's) file dialog, so that it behaves alike everywhere and
// tests can answer it. After OK, dialog.FileName holds the chosen path; after a cancel it
// throws PlatformError(Failure::Cancelled) when dialog.CancelError is set, else returns.
void runFileDialog(QWidget* parent, CommonDialog& dialog, QFileDialog::AcceptMode mode);

}  // namespace kestrelle::platform::qt
