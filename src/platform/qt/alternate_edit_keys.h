// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>

namespace kestrelle::platform::qt {

// A menu key with the older key that users type for the same command: Shift+Del cuts,
// Ctrl+Ins copies and Shift+Ins pastes. A key without such a twin comes back alone.
QList<QKeySequence> withAlternateKeys(const QKeySequence& key);

}  // namespace kestrelle::platform::qt
