// SPDX-License-Identifier: MIT
#include "platform/qt/passphrase_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "platform/qt/fonts.h"

namespace kestrelle::platform::qt {

namespace {

constexpr double kFontPoints = 8.25;
constexpr int kBoxWidthCharacters = 32;

QLineEdit* hiddenBox(const char* name, QDialog& window) {
    auto* box = new QLineEdit(&window);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * kBoxWidthCharacters);
    return box;
}

// The text leaves the box as soon as it is read, so that the window keeps no copy of it.
std::string takeText(QLineEdit* box) {
    if (box == nullptr) {
        return {};
    }
    std::string text = box->text().toStdString();
    box->clear();
    return text;
}

}  // namespace

std::optional<TypedPassphrase> runPassphraseWindow(QWidget* parent,
                                                   const PassphraseQuestion& question) {
    QDialog window(parent);
    window.setWindowTitle(QString::fromStdString(question.caption));
    window.setFont(msSansSerif(kFontPoints));
    auto* form = new QFormLayout(&window);
    QLineEdit* passphrase = hiddenBox("txtPassphrase", window);
    form->addRow(QString::fromStdString(question.prompt), passphrase);
    QLineEdit* confirmation = nullptr;
    if (!question.confirmPrompt.empty()) {
        confirmation = hiddenBox("txtConfirmPassphrase", window);
        form->addRow(QString::fromStdString(question.confirmPrompt), confirmation);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    form->addRow(buttons);
    passphrase->setFocus();

    const bool accepted = window.exec() == QDialog::Accepted;
    TypedPassphrase typed{takeText(passphrase), takeText(confirmation)};
    if (!accepted) {
        return std::nullopt;
    }
    return typed;
}

}  // namespace kestrelle::platform::qt
