// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::qt_testing {

// Runs the test program's tests with a QApplication, its settings, state, printers and desktop
// buses kept to a temporary folder of its own; gives the program's exit code.
int runQtTests(int argc, char** argv);

}  // namespace kestrelle::qt_testing
