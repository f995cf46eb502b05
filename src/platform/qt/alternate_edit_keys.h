// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>

namespace kestrelle::platform::qt {

// A menu key with the other key that users type for the same command: Shift+Del cuts,
// Ctrl+Ins copies, Shift+Ins pastes, Ctrl+Y redoes, Ctrl+= zooms in and Ctrl+Tab and
// Ctrl+Shift+Tab go to the next and previous document. A key without such a twin comes back
// alone.
QList<QKeySequence> withAlternateKeys(const QKeySequence& key);

}  // namespace kestrelle::platform::qt
