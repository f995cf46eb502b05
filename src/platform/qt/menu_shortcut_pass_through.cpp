// SPDX-License-Identifier: MIT
#include "platform/qt/menu_shortcut_pass_through.h"

#include <QKeyEvent>

namespace kestrelle::platform::qt {

MenuShortcutPassThrough::MenuShortcutPassThrough(QList<QKeySequence> menuShortcuts, QObject* parent)
    : QObject(parent), menuShortcuts_(std::move(menuShortcuts)) {}

bool MenuShortcutPassThrough::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad keys carry an extra modifier that menu shortcuts lack; without it, Ctrl and the
        // keypad's 5 match Ctrl+5.
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        if (menuShortcuts_.contains(pressed)) {
            // Returning true keeps the event from the control, which therefore cannot accept it
            // and claim the key.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrelle::platform::qt
