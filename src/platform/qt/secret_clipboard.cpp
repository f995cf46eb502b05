// SPDX-License-Identifier: MIT
#include "platform/qt/secret_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrelle::platform::qt {

namespace {

// Puts text on the clipboard with a hint for clipboard managers beside it, and remembers the data
// object so that a later clear can tell its own contents from newer ones.
const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

}  // namespace

void SecretClipboard::put(const std::string& text) {
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    data->setData(kPasswordManagerHint, QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
    put_ = data;
}

void SecretClipboard::clear() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Compares the object, not the text, so the same words copied later from elsewhere stay.
    if (put_ != nullptr && clipboard->mimeData() == put_) clipboard->clear();
    put_.clear();
}

}  // namespace kestrelle::platform::qt
