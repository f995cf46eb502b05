// SPDX-License-Identifier: MIT
// File > Lock: the user locks now what the idle time or the screen saver would lock, every open
// encrypted document at once.

#include "editor/frmMain.h"

namespace kestrelle::editor {

void frmMain::mnuFileLock_Click() {
    lockEveryDocument();
}

}  // namespace kestrelle::editor
