// SPDX-License-Identifier: MIT
// Tests that need a real X display (the desktop's selection) run on one of their own; listing
// them needs none.
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "own_x_display.h"
#include "qt_test_environment.h"

int main(int argc, char** argv) {
    for (int argument = 1; argument < argc; ++argument) {
        if (std::strcmp(argv[argument], "--gtest_list_tests") == 0) {
            return kestrelle::qt_testing::runQtTests(argc, argv);
        }
    }
    const kestrelle::qt_testing::OwnXDisplay display;
    if (display.name().empty()) {
        std::cerr << "Xvfb did not start or answer\n";
        return EXIT_FAILURE;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return kestrelle::qt_testing::runQtTests(argc, argv);
}
