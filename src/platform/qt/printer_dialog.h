// SPDX-License-Identifier: MIT
#pragma once

#include <QPrinter>
#include <QWidget>
#include <functional>

#include "platform/common_dialog.h"

namespace kestrelle::platform::qt {

// Qt's preview of the pages that `printPages` draws on `printer`, the same page layout as a print
// job's: the preview lends the printer a drawing engine of its own while it asks for them.
void runPrintPreview(QWidget* parent, QPrinter& printer, const std::function<void()>& printPages);

// Shows the printer dialog, modal, over `printer`: the choice made in it (a printer, or on
// Linux a PDF file) is kept in `printer` for later jobs; a cancel leaves it as it was.
// With DialogFlag::PrintSetup in dialog.Flags it is the setup form: a printer and its
// paper are chosen, no pages or copies.
void runPrinterDialog(QWidget* parent, const CommonDialog& dialog, QPrinter& printer);

}  // namespace kestrelle::platform::qt
