// SPDX-License-Identifier: MIT
#include "platform/qt/printer_dialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>

namespace kestrelle::platform::qt {

// Runs Qt's modal preview and print dialogs directly on the caller's printer. The preview calls
// printPages whenever it needs its pages drawn, which can be more than once, so the function must
// be repeatable.
void runPrintPreview(QWidget* parent, QPrinter& printer, const std::function<void()>& printPages) {
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&printPages](QPrinter*) { printPages(); });
    preview.exec();
}

void runPrinterDialog(QWidget* parent, const CommonDialog& dialog, QPrinter& printer) {
    QPrintDialog chooser(&printer, parent);
    if (dialog.Flags.has(DialogFlag::PrintSetup)) {
        chooser.setWindowTitle(QStringLiteral("Print Setup"));
        chooser.setOptions(QAbstractPrintDialog::PrintToFile |
                           QAbstractPrintDialog::PrintShowPageSize);
        // Setup only chooses: its button must not promise to print.
        if (auto* buttons = chooser.findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText("OK");
        }
    }
    chooser.exec();
}

}  // namespace kestrelle::platform::qt
