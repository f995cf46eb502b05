// SPDX-License-Identifier: MIT
#pragma once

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

}  // namespace kestrelle::platform::qt
