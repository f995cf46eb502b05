// SPDX-License-Identifier: MIT
#include "platform/qt/unsaved_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrelle::platform::qt {

// Asks in a modal window which unsaved documents to save, and returns when the user has chosen.
// Both Save and Don't Save end the window as accepted; the choice that the Don't Save handler
// writes into the answer tells them apart. Only Save reads the check boxes.
UnsavedAnswer runUnsavedWindow(QWidget* parent, const UnsavedQuestion& question) {
    QDialog box(parent);
    box.setWindowTitle(QString::fromStdString(question.title));
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QLabel(QString::fromStdString(question.text), &box);
    // Keeps a text containing "<b>" from being shown as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* list = new QListWidget(&box);
    list->setObjectName(QStringLiteral("lstUnsaved"));
    for (const std::string& document : question.documents) {
        // An item made with the list as parent appends itself, so rows keep the order of
        // question.documents.
        auto* line = new QListWidgetItem(QString::fromStdString(document), list);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Checked);
    }
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&box);
    QPushButton* save = buttons->addButton(kSaveButton, QDialogButtonBox::AcceptRole);
    QPushButton* dontSave = buttons->addButton(kDontSaveButton, QDialogButtonBox::DestructiveRole);
    buttons->addButton(kCancelButton, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    save->setDefault(true);
    UnsavedAnswer answer;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    QObject::connect(dontSave, &QPushButton::clicked, &box, [&box, &answer] {
        answer.choice = UnsavedChoice::DontSave;
        box.done(QDialog::Accepted);
    });
    list->setFocus();
    // Cancel, Escape and closing the window all end here, with a default answer.
    if (box.exec() != QDialog::Accepted) return {};
    if (answer.choice == UnsavedChoice::DontSave) return answer;
    answer.choice = UnsavedChoice::Save;
    // One entry for each document, in the question's order: the first and third of three ticked
    // give true, false, true.
    for (int row = 0; row < list->count(); ++row) {
        answer.ticked.push_back(list->item(row)->checkState() == Qt::Checked);
    }
    return answer;
}

}  // namespace kestrelle::platform::qt
