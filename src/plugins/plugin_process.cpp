// SPDX-License-Identifier: MIT
#include "plugins/plugin_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

// Starts a child program with posix_spawn on three pipes and keeps this side's ends, set
// non-blocking, in the object. Pipe and SpawnSettings release whatever a failed start leaves
// behind; the ends move into the members only after the spawn has succeeded. From then on
// writeSome and readSome turn a full or empty pipe into a return value and retry interrupted
// calls. Both end and kill leave pid_ at -1, so a later kill, the destructor's included, does
// nothing.
extern char** environ;

namespace kestrelle::plugins {
namespace {

[[noreturn]] void fail(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}

struct Pipe {
    std::array<int, 2> ends{-1, -1};
    Pipe() {
        // Close-on-exec keeps these descriptors out of the child, while the copies dup2 makes for
        // it stay open. Were the child to hold the write end of its own input, it would never read
        // an end of file there.
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) fail(errno, "pipe");
    }
    ~Pipe() {
        for (const int end : ends)
            if (end >= 0) ::close(end);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    // Hands one end over to the caller: the slot becomes -1, so the destructor closes only what
    // was not taken. Each end of a pipe has its own status flags, so the child's end stays
    // blocking.
    int take(int which) {
        const int end = ends[static_cast<std::size_t>(which)];
        ends[static_cast<std::size_t>(which)] = -1;
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        return end;
    }
};
constexpr int kReadEnd = 0;
constexpr int kWriteEnd = 1;

// A relative TMPDIR is passed over, as it would depend on the current folder.
std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && folder[0] == '/' ? folder : "/tmp";
}

// posix_spawn's own state, freed however the start ends.
struct SpawnSettings {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
};

}  // namespace

PluginProcess::PluginProcess(const std::string& path, const std::string& argument) {
    Pipe in;
    Pipe out;
    Pipe err;
    SpawnSettings settings;
    posix_spawn_file_actions_adddup2(&settings.actions, in.ends[kReadEnd], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&settings.actions, out.ends[kWriteEnd], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&settings.actions, err.ends[kWriteEnd], STDERR_FILENO);
    const std::string folder = temporaryFolder();
    posix_spawn_file_actions_addchdir_np(&settings.actions, folder.c_str());
    // The plugin starts as a program started from a shell: no signal blocked, and a broken
    // pipe ends it, whatever this program does with them.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&settings.attributes, &none);
    posix_spawnattr_setsigdefault(&settings.attributes, &defaults);
    posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string program = path;
    std::string flag = argument;
    // The argument list must be writable and end in a null pointer, hence the two copies; its
    // first word is the program's own path.
    std::array<char*, 3> words{program.data(), flag.data(), nullptr};
    const int started = ::posix_spawn(&pid_, path.c_str(), &settings.actions, &settings.attributes,
                                      words.data(), environ);
    // posix_spawn returns the error number itself and need not set errno.
    if (started != 0) fail(started, "posix_spawn");
    input_ = in.take(kWriteEnd);
    output_ = out.take(kReadEnd);
    errors_ = err.take(kReadEnd);
}

PluginProcess::~PluginProcess() {
    kill();
    for (const int fd : {input_, output_, errors_})
        if (fd >= 0) ::close(fd);
}

std::size_t PluginProcess::writeSome(std::span<const unsigned char> bytes) {
    // SIGPIPE held back for this one write, and taken away if the write raised it: a plugin
    // that went away must not end this program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was pending before the write is not this write's, and must be left for
    // whoever awaits it.
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    ssize_t written = -1;
    do {
        written = ::write(input_, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    // Saved now, because the signal calls below may overwrite errno.
    const int error = errno;
    if (written < 0 && error == EPIPE && !alreadyPending) {
        // A zero timeout takes the pending signal without waiting for one. It must be gone before
        // the old mask returns, or it would be delivered then.
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (written < 0 && (error == EAGAIN || error == EWOULDBLOCK)) return 0;
    if (written < 0) fail(error, "write to the plugin");
    return static_cast<std::size_t>(written);
}

void PluginProcess::closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

void PluginProcess::end(std::chrono::milliseconds limit) {
    // The end of file on its input tells a plugin still reading that nothing more will come.
    closeInput();
    constexpr std::chrono::milliseconds kLook{5};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        // waitpid gives 0 while the child runs. An error other than EINTR means there is no child
        // left to wait for, so that ends the wait too.
        if (ended == pid_ || (ended < 0 && errno != EINTR)) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(kLook);
    }
    kill();
}

void PluginProcess::kill() {
    // This guard matters beyond saving a call: kill(2) takes 0 for the whole process group and -1
    // for every process it may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    reap();
}

void PluginProcess::reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the number may be given to another process, so it must not be signalled again.
    pid_ = -1;
}

std::optional<std::size_t> readSome(int fd, std::span<unsigned char> room) {
    for (;;) {
        const ssize_t got = ::read(fd, room.data(), room.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
        fail(errno, "read from the plugin");
    }
}

}  // namespace kestrelle::plugins
