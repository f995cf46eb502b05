// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::cli {

enum ExitStatus : int {
    exitCompleted = 0,
    exitFailed = 1,
    exitPasswordRefused = 2,
    exitWrongUsage = 64,  // EX_USAGE of sysexits.h
};

}  // namespace kestrelle::cli
