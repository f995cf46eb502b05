// SPDX-License-Identifier: MIT
#include "platform/qt/file_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QStandardPaths>
#include <vector>

#include "platform/platform_error.h"
#include "platform/qt/file_filter.h"

namespace kestrelle::platform::qt {

namespace {

// Runs a file dialog from the caller's CommonDialog and writes the answer back into the same
// object. The flags, filter, suffix, starting folder and initial name are set on the box first,
// and the caller's extra choices become rows of combo boxes inside it. Only after OK are the
// selected choices, the path and the last folder stored, so a cancel leaves all three as they
// were.
bool hasWildcard(const QString& name) {
    return name.contains('*') || name.contains('?');
}

QString startFolder(const CommonDialog& dialog, const QString& lastFolder) {
    if (!dialog.InitDir.empty()) return QFile::decodeName(dialog.InitDir.c_str());
    return lastFolder.isEmpty() ? documentsLocation() : lastFolder;
}

// Qt's file dialog, whose default extension is added only under a filter of some files: under
// All Files a name is taken as typed, or a file without an extension could not be chosen.
// Under a filter of one kind of file the name gets that kind's extension, so that a type
// chosen in Save As ("Encrypted with a passphrase (*.age)") names the file it writes.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void setExtension(const QString& suffix) { extension_ = suffix; }
    void accept() override {
        const QString filter = selectedNameFilter();
        const QString own = singleExtension(filter);
        setDefaultSuffix(takesEveryFile(filter) ? QString() : own.isEmpty() ? extension_ : own);
        QFileDialog::accept();
    }

private:
    QString extension_;
};

}  // namespace

QString documentsLocation() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder also serves when the documents folder is named but does not exist.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void runFileDialog(QWidget* parent, CommonDialog& dialog, QFileDialog::AcceptMode mode,
                   QString& lastFolder) {
    FileDialog box(parent, QString::fromStdString(dialog.DialogTitle));
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(mode);
    const bool mustExist =
        mode == QFileDialog::AcceptOpen && dialog.Flags.has(DialogFlag::FileMustExist);
    const bool several = mustExist && dialog.Flags.has(DialogFlag::AllowMultiSelect);
    box.setFileMode(several     ? QFileDialog::ExistingFiles
                    : mustExist ? QFileDialog::ExistingFile
                                : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave && !dialog.Flags.has(DialogFlag::OverwritePrompt)) {
        box.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList filters = qtNameFilters(dialog.Filter);
    if (!filters.isEmpty()) box.setNameFilters(filters);
    if (dialog.FilterIndex < static_cast<std::size_t>(filters.size())) {
        box.selectNameFilter(filters.at(static_cast<qsizetype>(dialog.FilterIndex)));
    }
    QString suffix = QString::fromStdString(dialog.DefaultExt);
    if (suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    box.setExtension(suffix);
    // A name with wildcards only narrows the listing, which the filter already does. A name
    // with a folder starts the dialog there.
    box.setDirectory(startFolder(dialog, lastFolder));
    const QString initial = QFile::decodeName(dialog.FileName.c_str());
    if (!initial.isEmpty() && !hasWildcard(initial)) {
        box.selectFile(initial);
    }

    std::vector<QComboBox*> choices;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        for (const DialogChoice& choice : dialog.Choices) {
            auto* options = new QComboBox(&box);
            for (const std::string& option : choice.options) {
                options->addItem(QString::fromStdString(option));
            }
            options->setCurrentIndex(static_cast<int>(choice.selected));
            auto* label = new QLabel(QString::fromStdString(choice.label), &box);
            label->setBuddy(options);
            const int row = grid->rowCount();
            grid->addWidget(label, row, 0);
            grid->addWidget(options, row, 1, 1, grid->columnCount() - 1);
            choices.push_back(options);
        }
    }

    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        if (dialog.CancelError) {
            throw PlatformError(Failure::Cancelled, "The file dialog was cancelled");
        }
        return;
    }
    if (const qsizetype chosenFilter = filters.indexOf(box.selectedNameFilter());
        chosenFilter >= 0) {
        dialog.FilterIndex = static_cast<std::size_t>(chosenFilter);
    }
    for (std::size_t place = 0; place < choices.size(); ++place) {
        dialog.Choices[place].selected = static_cast<std::size_t>(choices[place]->currentIndex());
    }
    const QString chosen = box.selectedFiles().constFirst();
    dialog.FileName = QFile::encodeName(chosen).toStdString();
    dialog.FileNames.clear();
    for (const QString& file : box.selectedFiles()) {
        dialog.FileNames.push_back(QFile::encodeName(file).toStdString());
    }
    lastFolder = QFileInfo(chosen).absolutePath();
}

}  // namespace kestrelle::platform::qt
