// SPDX-License-Identifier: MIT
#include "platform/qt/secret_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrelle::platform::qt {

namespace {

// Puts marked text on the clipboard and takes it off again, with put_ remembering which data
// object was ours.
const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");
const QByteArray kSecret = QByteArrayLiteral("secret");

}  // namespace

void markSecret(QMimeData& data) {
    data.setData(kPasswordManagerHint, kSecret);
}

bool markedSecret(const QMimeData* data) {
    return data != nullptr && data->data(kPasswordManagerHint) == kSecret;
}

void SecretClipboard::put(const std::string& text) {
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    markSecret(*data);
    QGuiApplication::clipboard()->setMimeData(data);
    put_ = data;
}

void SecretClipboard::clear() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Compared by object, not by text: put_ turns null once the clipboard deletes the data, so a
    // later copy is left alone.
    if (put_ != nullptr && clipboard->mimeData() == put_) clipboard->clear();
    put_.clear();
    // The mark alone decides here, as put_ never refers to the selection.
    if (clipboard->ownsSelection() && markedSecret(clipboard->mimeData(QClipboard::Selection))) {
        clipboard->clear(QClipboard::Selection);
    }
}

}  // namespace kestrelle::platform::qt
