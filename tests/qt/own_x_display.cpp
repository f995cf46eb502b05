// SPDX-License-Identifier: MIT
#include "own_x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace kestrelle::qt_testing {

namespace {

// Where Xvfb writes its display number: the descriptor named on its command line.
constexpr int kDisplayNumberOut = 3;
constexpr int kStartMilliseconds = 20000;
constexpr auto kRetryPause = std::chrono::milliseconds(20);
constexpr int kTriesToConnect = 1000;  // 20 s of pauses

// The display number Xvfb writes once it listens, or empty.
std::string displayNumber(int fromServer) {
    std::string number;
    pollfd wait{.fd = fromServer, .events = POLLIN, .revents = 0};
    char byte = 0;
    while (poll(&wait, 1, kStartMilliseconds) == 1 && read(fromServer, &byte, 1) == 1 &&
           byte != '\n') {
        number += byte;
    }
    return byte == '\n' ? number : std::string();
}

// A loaded machine has been seen to refuse a first client just after Xvfb named its display.
// The server runs with -noreset, so that this probe leaving does not make it start over.
bool takesClients(const std::string& number) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", number.c_str());
    for (int attempt = 0; attempt < kTriesToConnect; ++attempt) {
        const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected =
            connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(client);
        if (connected) return true;
        std::this_thread::sleep_for(kRetryPause);
    }
    return false;
}

}  // namespace

OwnXDisplay::OwnXDisplay() {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    server_ = fork();
    if (server_ == 0) {
        dup2(pipeEnds[1], kDisplayNumberOut);
        fcntl(kDisplayNumberOut, F_SETFD, 0);  // kept open through exec
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-noreset",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    if (server_ > 0) {
        const std::string number = displayNumber(pipeEnds[0]);
        if (!number.empty() && takesClients(number)) name_ = ":" + number;
    }
    close(pipeEnds[0]);
}

OwnXDisplay::~OwnXDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}

}  // namespace kestrelle::qt_testing
