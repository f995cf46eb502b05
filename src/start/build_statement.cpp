// SPDX-License-Identifier: MIT
#include "start/build_statement.h"

namespace kestrelle::start {

namespace {

// Puts together one sentence from two facts fixed at compile time: the width of a pointer and the
// system the compiler targets.
constexpr int kBitsPerByte = 8;

constexpr const char* operatingSystemName() {
#if defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__FreeBSD__)
    return "FreeBSD";
#else
    return "Unix";
#endif
}

}  // namespace

std::string buildStatement() {
    // A pointer of 8 bytes gives 8 * 8 = 64, one of 4 bytes gives 32.
    return "Full " + std::to_string(sizeof(void*) * kBitsPerByte) + "-Bit " +
           operatingSystemName() + " Based Application";
}

}  // namespace kestrelle::start
