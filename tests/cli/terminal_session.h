#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::cli_test {

// False in a container without /dev/ptmx.
bool pseudoTerminalsAvailable();

// kestrelle-cli run as a user runs it: in a session of its own whose controlling terminal,
// standard input, output and error are a new pseudo-terminal that the test types into and
// reads from.
class TerminalSession {
public:
    TerminalSession(const std::vector<std::string>& words, const std::filesystem::path& workFolder);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    void type(std::string_view keys);
    // Everything shown so far, once `text` is among it (or nothing came for a long while).
    std::string waitFor(std::string_view text);
    bool echoIsOn() const;
    // The wait status, once the program has ended.
    int waitForEnd();
    // Everything shown, read after the end.
    std::string shown();

private:
    void readAvailable(int timeoutMs);

    int terminal_ = -1;  // the side the test uses
    int device_ = -1;    // the program's side, kept open to look at its settings
    pid_t pid_ = -1;
    std::string shown_;
};

}  // namespace kestrelle::cli_test
