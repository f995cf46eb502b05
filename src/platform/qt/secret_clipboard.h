// SPDX-License-Identifier: MIT
#pragma once

#include <QMimeData>
#include <QPointer>
#include <string>

namespace kestrelle::platform::qt {

// Marks data as secret for clipboard managers (x-kde-passwordManagerHint "secret", as password
// managers mark a copied password): Klipper and those that follow its hint neither keep it in
// their history nor show it.
void markSecret(QMimeData& data);
bool markedSecret(const QMimeData* data);

// Secret text on the system clipboard, marked, and taken off again only while it is still what
// the clipboard holds. The desktop's selection is taken off too while it holds marked data of
// ours (a secret document's selection, which its control keeps off it anyway).
class SecretClipboard {
public:
    void put(const std::string& text);
    void clear();

private:
    // The clipboard owns it and deletes it when anything else is copied, here or elsewhere.
    QPointer<QMimeData> put_;
};

}  // namespace kestrelle::platform::qt
