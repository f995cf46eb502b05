// SPDX-License-Identifier: MIT
#include "platform/qt/qt_wakeup.h"

#include <QMetaObject>

namespace kestrelle::platform::qt {

// Folds wakes that arrive before the queued call has run into one call of the handler on the
// receiver's thread.
void QtWakeup::wake() {
    if (pending_.exchange(true)) return;
    QMetaObject::invokeMethod(
        &receiver_,
        [this] {
            // Cleared before the handler runs, so that a wake during it queues another call.
            pending_ = false;
            woken_();
        },
        Qt::QueuedConnection);
}

}  // namespace kestrelle::platform::qt
