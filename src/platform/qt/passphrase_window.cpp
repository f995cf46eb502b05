// SPDX-License-Identifier: MIT
#include "platform/qt/passphrase_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "platform/qt/fonts.h"

namespace kestrelle::platform::qt {

namespace {

// Builds a modal dialog from a question, runs it and hands back what was typed. The optional parts
// depend on the question: a second box on its confirmation prompt, a strength meter on its rating
// function, a Suggest button on its suggestion function. The meter listens to the first box's
// text, and Suggest writes into the same box, so a suggestion is rated just like typing. Once the
// window closes, the boxes are emptied into the result.
constexpr double kFontPoints = 8.25;
constexpr int kBoxWidthCharacters = 32;

QLineEdit* passphraseBox(const char* name, QDialog& window, bool shown) {
    auto* box = new QLineEdit(&window);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * kBoxWidthCharacters);
    return box;
}

// The text leaves the box as soon as it is read, so that the window keeps no copy of it.
std::string takeText(QLineEdit* box) {
    // A question without a confirmation prompt has no second box; its text is then empty.
    if (box == nullptr) {
        return {};
    }
    std::string text = box->text().toStdString();
    box->clear();
    return text;
}

// The bar and line under the first box, following what is typed into it.
void addStrengthMeter(const PassphraseQuestion& question, QLineEdit& passphrase,
                      QFormLayout& form) {
    auto* bar = new QProgressBar(form.parentWidget());
    bar->setObjectName(QStringLiteral("barStrength"));
    bar->setTextVisible(false);
    auto* line = new QLabel(form.parentWidget());
    line->setObjectName(QStringLiteral("lblStrength"));
    line->setTextFormat(Qt::PlainText);
    const auto show = [rate = question.rate, bar, line](const QString& text) {
        const PassphraseRating rating = rate(text.toStdString());
        // The range goes first, because a progress bar ignores a value outside the range it has at
        // that moment. Level 3 of 4 fills three quarters.
        bar->setRange(0, rating.levels);
        bar->setValue(rating.level);
        line->setText(QString::fromStdString(rating.text));
    };
    QObject::connect(&passphrase, &QLineEdit::textChanged, bar, show);
    // An untouched box sends no signal, so the rating of an empty text is shown by hand.
    show(QString());
    form.addRow(QString(), bar);
    form.addRow(QString(), line);
}

// Suggest fills both boxes with the passphrase the question makes (and shows the user once).
void addSuggestButton(const PassphraseQuestion& question, QLineEdit& passphrase,
                      QLineEdit* confirmation, QFormLayout& form) {
    auto* suggest = new QPushButton(QStringLiteral("&Suggest"), form.parentWidget());
    suggest->setObjectName(QStringLiteral("cmdSuggest"));
    // Buttons in a dialog are auto-default, so Enter in a box could otherwise press Suggest and
    // overwrite what was typed.
    suggest->setAutoDefault(false);
    QObject::connect(suggest, &QPushButton::clicked, &passphrase,
                     [make = question.suggest, &passphrase, confirmation] {
                         // Called once per click, so that both boxes get the same text even if
                         // each call makes a new one.
                         const QString made = QString::fromStdString(make());
                         passphrase.setText(made);
                         if (confirmation != nullptr) confirmation->setText(made);
                     });
    form.addRow(QString(), suggest);
}

// Show lets the user see what was typed in both boxes (a long passphrase typed blind into a box
// is the common failure). Shown, a box would put a selection of it on the desktop's selection
// (X PRIMARY): while the window is open nothing of ours stays there.
void addShowToggle(QLineEdit& passphrase, QLineEdit* confirmation, QFormLayout& form) {
    auto* show = new QCheckBox(QStringLiteral("S&how"), form.parentWidget());
    show->setObjectName(QStringLiteral("chkShowPassphrase"));
    QObject::connect(
        show, &QCheckBox::toggled, &passphrase, [&passphrase, confirmation](bool shown) {
            const QLineEdit::EchoMode mode = shown ? QLineEdit::Normal : QLineEdit::Password;
            passphrase.setEchoMode(mode);
            if (confirmation != nullptr) confirmation->setEchoMode(mode);
        });
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::selectionChanged, show, [clipboard] {
        if (clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
    });
    form.addRow(QString(), show);
}

}  // namespace

std::optional<TypedPassphrase> runPassphraseWindow(QWidget* parent,
                                                   const PassphraseQuestion& question) {
    QDialog window(parent);
    window.setWindowTitle(QString::fromStdString(question.caption));
    window.setFont(msSansSerif(kFontPoints));
    auto* form = new QFormLayout(&window);
    QLineEdit* passphrase = passphraseBox("txtPassphrase", window, question.shown);
    form->addRow(QString::fromStdString(question.prompt), passphrase);
    QLineEdit* confirmation = nullptr;
    if (!question.confirmPrompt.empty()) {
        confirmation = passphraseBox("txtConfirmPassphrase", window, question.shown);
        form->addRow(QString::fromStdString(question.confirmPrompt), confirmation);
    }
    addShowToggle(*passphrase, confirmation, *form);
    if (question.rate) addStrengthMeter(question, *passphrase, *form);
    if (question.suggest) addSuggestButton(question, *passphrase, confirmation, *form);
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
