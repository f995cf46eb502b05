// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/work_progress.h"

class QWidget;

namespace kestrelle::platform::qt {

// Runs `work` on a thread of its own while a modal busy window, without a cancel button, shows
// `text` and the interface thread goes on handling events; rethrows what the work threw.
void runBusyWork(QWidget* parent, const std::string& text, const std::function<void()>& work);

// The same for a work that is often short: the busy window shows only once the work has lasted
// kProgressShownAfterMs, with a bar of how far the work has told it is. Until then the windows
// take the user's input as ever.
inline constexpr int kProgressShownAfterMs = 500;
void runBusyWorkWithProgress(QWidget* parent, const std::string& text,
                             const std::function<void(WorkProgress&)>& work);

// The same with a Cancel button, for a work that may be given up: once the user has pressed it,
// `cancelled` is set and the work ends as soon as it looks. Gives false when it was pressed.
bool runCancellableWorkWithProgress(
    QWidget* parent, const std::string& text,
    const std::function<void(WorkProgress&, const std::atomic<bool>& cancelled)>& work);

}  // namespace kestrelle::platform::qt
