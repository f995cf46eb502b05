// SPDX-License-Identifier: MIT
#pragma once

#include <QMimeData>
#include <QString>

namespace kestrelle::platform::qt {

// The local file that a drag carries, as a file manager offers it; empty for anything else
// (text, a remote address). Of several files, the first: one document is open at a time.
QString droppedFile(const QMimeData* data);

}  // namespace kestrelle::platform::qt
