// SPDX-License-Identifier: MIT
#include "cli/signals.h"

#include <csignal>

#include "cli/quiet_terminal.h"
#include "files/unfinished_outputs.h"

namespace kestrelle::cli {

namespace {

constexpr int kSignalsThatEndTheRun[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void endTheRunCleanly(int signal) {
    giveTerminalBackBeforeTheEnd();
    files::removeUnfinishedOutputs();
    // The default action, once this handler returns and the signal is no longer blocked.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    std::raise(signal);
}

}  // namespace

void handleSignalsForTheRun() {
    struct sigaction ending {};
    ending.sa_handler = endTheRunCleanly;
    sigfillset(&ending.sa_mask);  // one ending at a time
    for (const int signal : kSignalsThatEndTheRun) {
        struct sigaction previous {};
        ::sigaction(signal, nullptr, &previous);
        // A signal ignored by whoever started us (nohup, a shell's background job) stays so.
        if (previous.sa_handler != SIG_IGN) ::sigaction(signal, &ending, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace kestrelle::cli
