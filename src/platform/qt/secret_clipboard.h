// SPDX-License-Identifier: MIT
#pragma once

#include <QMimeData>
#include <QPointer>
#include <string>

namespace kestrelle::platform::qt {

// Secret text on the system clipboard: marked so that clipboard managers (Klipper and those
// that follow its hint) neither keep it in their history nor show it, and taken off again only
// while it is still what the clipboard holds.
class SecretClipboard {
public:
    void put(const std::string& text);
    void clear();

private:
    // The clipboard owns it and deletes it when anything else is copied, here or elsewhere.
    QPointer<QMimeData> put_;
};

}  // namespace kestrelle::platform::qt
