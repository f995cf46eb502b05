// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::test_support {

// False in a container without /dev/ptmx.
bool pseudoTerminalsAvailable();

// A program run as a user runs it from a shell with job control: a stand-in shell leads a
// session whose controlling terminal is a new pseudo-terminal, and runs the program there as
// the foreground job, its standard input, output and error on that terminal. The test types
// into the terminal and reads from it, and hears from the stand-in shell whenever the program
// stops, continues or ends.
class TerminalSession {
public:
    TerminalSession(const std::string& program, const std::vector<std::string>& words,
                    const std::filesystem::path& workFolder);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    void type(std::string_view keys);
    // Everything shown so far, once `text` is among it (or nothing came for a long while).
    std::string waitFor(std::string_view text);
    bool echoIsOn() const;
    // True once the terminal's echo is as asked (false if it stayed otherwise for a long while).
    bool waitForEcho(bool on) const;
    // True once the program has stopped; false if it ended instead.
    bool waitForStop();
    // Continues the stopped program in the foreground, as `fg` does.
    void resume();
    void sendSignal(int signal);
    // The wait status, once the program has ended.
    int waitForEnd();
    // Everything shown, read after the end.
    std::string shown();

private:
    void readAvailable(int timeoutMs);
    int nextStatus();

    int terminal_ = -1;  // the side the test uses
    int device_ = -1;    // the program's side, kept open to look at its settings
    int reports_ = -1;   // what the stand-in shell hears from waitpid: the pid, then statuses
    pid_t shell_ = -1;
    pid_t program_ = -1;
    bool ended_ = false;
    std::string shown_;
};

}  // namespace kestrelle::test_support
