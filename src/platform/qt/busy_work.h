// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace kestrelle::platform::qt {

// Runs `work` on a thread of its own while a modal busy window, without a cancel button, shows
// `text` and the interface thread goes on handling events; rethrows what the work threw.
void runBusyWork(QWidget* parent, const std::string& text, const std::function<void()>& work);

}  // namespace kestrelle::platform::qt
