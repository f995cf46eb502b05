// SPDX-License-Identifier: MIT
// File > Lock: the user locks now what the idle time or the screen saver would lock, every open
// encrypted document at once.

#include <algorithm>

#include "editor/frmMain.h"
#include "editor/toolbar_buttons.h"

namespace kestrelle::editor {

void frmMain::mnuFileLock_Click() {
    lockEveryDocument();
}

// On while there is an open encrypted document to lock.
void frmMain::showLockState() {
    const bool lockable = std::any_of(
        documents_.begin(), documents_.end(),
        [](const auto& document) { return document->encrypted && !document->lockedText; });
    window_->setMenuEnabled("mnuFileLock", lockable);
    window_->setButtonEnabled(toolbar::kLock, lockable);
    showKeyChangeState();
}

}  // namespace kestrelle::editor
