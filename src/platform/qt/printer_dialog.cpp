// SPDX-License-Identifier: MIT
#include "platform/qt/printer_dialog.h"

#include <QPrintDialog>

namespace kestrelle::platform::qt {

void runPrinterDialog(QWidget* parent, const CommonDialog& dialog, QPrinter& printer) {
    QPrintDialog chooser(&printer, parent);
    if (dialog.Flags.has(DialogFlag::PrintSetup)) {
        chooser.setWindowTitle(QStringLiteral("Print Setup"));
        chooser.setOptions(QAbstractPrintDialog::PrintToFile |
                           QAbstractPrintDialog::PrintShowPageSize);
    }
    chooser.exec();
}

}  // namespace kestrelle::platform::qt
