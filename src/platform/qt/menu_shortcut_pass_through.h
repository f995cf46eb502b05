// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

namespace kestrelle::platform::qt {

// A text control claims the standard editing keys (Ctrl+C, Ctrl+V, Del, ...) before the
// menus see them, so the menu's commands would never run. Installed on the control, this
// filter leaves the claim unmade for every key that a menu entry owns: the menu's action
// fires, and while that entry is disabled the key still reaches the control as usual.
class MenuShortcutPassThrough final : public QObject {
    Q_OBJECT
public:
    MenuShortcutPassThrough(QList<QKeySequence> menuShortcuts, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QKeySequence> menuShortcuts_;
};

}  // namespace kestrelle::platform::qt
