// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>

#include "platform/program_wait.h"

class QWidget;

namespace kestrelle::platform::qt {

// The wait for another program, its descriptors watched by the interface thread's event loop
// (QSocketNotifier): until the window shows, user input waits and painting goes on; then the
// small modal window with its text and Cancel.
ProgramWaitEnd runProgramWait(QWidget* parent, const ProgramWait& wait,
                              const std::function<bool()>& progressed);

}  // namespace kestrelle::platform::qt
