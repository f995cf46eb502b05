// SPDX-License-Identifier: MIT
#include "qt_test_environment.h"

// Hands the command line to runQtTests and returns its exit code.
int main(int argc, char** argv) {
    return kestrelle::qt_testing::runQtTests(argc, argv);
}
