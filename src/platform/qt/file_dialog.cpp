// SPDX-License-Identifier: MIT
#include "platform/qt/file_dialog.h"

#include <QFile>

#include "platform/platform_error.h"
#include "platform/qt/file_filter.h"

namespace kestrelle::platform::qt {

namespace {

bool hasWildcard(const QString& name) {
    return name.contains('*') || name.contains('?');
}

}  // namespace

void runFileDialog(QWidget* parent, CommonDialog& dialog, QFileDialog::AcceptMode mode) {
    QFileDialog box(parent, QString::fromStdString(dialog.DialogTitle));
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(mode);
    const bool mustExist =
        mode == QFileDialog::AcceptOpen && dialog.Flags.has(DialogFlag::FileMustExist);
    box.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave && !dialog.Flags.has(DialogFlag::OverwritePrompt)) {
        box.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (!dialog.Filter.empty()) {
        box.setNameFilters(qtNameFilters(dialog.Filter));
    }
    QString suffix = QString::fromStdString(dialog.DefaultExt);
    if (suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    box.setDefaultSuffix(suffix);
    // A name with wildcards only narrows the listing, which the filter already does.
    const QString initial = QFile::decodeName(dialog.FileName.c_str());
    if (!initial.isEmpty() && !hasWildcard(initial)) {
        box.selectFile(initial);
    }

    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        if (dialog.CancelError) {
            throw PlatformError(Failure::Cancelled, "The file dialog was cancelled");
        }
        return;
    }
    dialog.FileName = QFile::encodeName(box.selectedFiles().constFirst()).toStdString();
}

}  // namespace kestrelle::platform::qt
